#!/usr/bin/env bash
# Builds the Debian packages with debhelper and leaves them in build-deb/:
# vorundix_<version>_<arch>.deb and its debug symbols, vorundix-dbgsym_<version>_<arch>.deb.
#   scripts/package.sh [--lint]   (--lint also checks them with lintian)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get install -y -qq --no-install-recommends dpkg-dev debhelper lintian >/dev/null
scripts/build-deb.sh build-deb "$@"
