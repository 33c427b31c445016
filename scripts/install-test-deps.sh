#!/usr/bin/env bash
# Adds what the tests need: GoogleTest, Google Benchmark, clang-format for the format check,
# the desktop-file and AppStream validators, the Debian package tools and lintian, a headless
# Wayland compositor with D-Bus fakes for the Wayland smoke test, and a PulseAudio server and
# client for the test that plays a sound into a null sink (a desktop that runs PipeWire keeps
# it; the sound test then skips), and Python's icalendar and dateutil for the test that
# expands the exported rules with another calendar library, and CalDAV servers (Radicale;
# Xandikos) with a Python CalDAV client for the tests of the calendar sync, and openssl to make
# the certificates the CalDAV client must refuse.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev pulseaudio-utils
          desktop-file-utils appstream groff-base dpkg-dev debhelper lintian git dbus
          weston python3-dbus python3-dbusmock python3-icalendar python3-dateutil clang-format
          radicale xandikos python3-caldav openssl)
if ! dpkg -s pipewire-pulse >/dev/null 2>&1; then packages+=(pulseaudio); fi
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
