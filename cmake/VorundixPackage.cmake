# `cpack -G DEB` in the build folder makes vorundix_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME vorundix)
set(CPACK_PACKAGE_VENDOR "The Vorundix team")
set(CPACK_PACKAGE_CONTACT "The Vorundix team <team@vorundix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Events reminder that stays in the notification area")
set(CPACK_PACKAGE_DESCRIPTION
  "Vorundix keeps a list of events (once, weekly, monthly, yearly, with days of notice) and\n"
  "reminds of them at login and from the notification area until they are discarded.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VORUNDIX_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries come from dpkg-shlibdeps; the plugins Qt loads at run time are named here: the
# X11 platform, the SQLite driver the help viewer keeps its index in, sound output.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6multimedia6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pulseaudio | pipewire-pulse")
include(CPack)
