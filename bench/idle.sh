#!/usr/bin/env bash
# Idle cost of Vorundix beside two bare Qt windows with a tray icon, in one run under a virtual
# display: wakeups (context switches) per second, CPU and memory, first with the windows shown,
# then with every window closed through its close box (WM_DELETE_WINDOW).
#   bench/idle.sh [seconds per phase, default 20] [events in Events.dat, default 42]
# VORUNDIX_OTHER=<path to another vorundix executable> measures that build alongside.
# VORUNDIX_SOUND=AttentionM.wav gives the programs a start-up sound, with the sound module.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v trayer >/dev/null || need+=(trayer)
command -v dbus-daemon >/dev/null || need+=(dbus)
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || need+=(python3-xlib)
if [ ${#need[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
[ -x build/vorundix ] && [ -x build/bench/idle_reference ] || scripts/build.sh >/dev/null
exec /usr/bin/python3 bench/idle_measure.py build "${1:-20}" "${2:-42}"
