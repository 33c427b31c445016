#!/usr/bin/env bash
# Builds the Debian package build-deb/vorundix_<version>_<arch>.deb: installed under /usr, with
# the login autostart entry in /etc/xdg/autostart.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
dpkg -s dpkg-dev >/dev/null 2>&1 || $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
generator=()
if [ ! -f build-deb/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S . -B build-deb "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVORUNDIX_AUTOSTART_DIR=/etc/xdg/autostart -DVORUNDIX_TESTS=OFF
cmake --build build-deb -j2
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
