#!/usr/bin/env bash
# Builds the Debian packages with debhelper and leaves them in build-deb/:
# vorundix_<version>_<arch>.deb and its debug symbols, vorundix-dbgsym_<version>_<arch>.deb.
#   scripts/package.sh [--lint]   (--lint also runs lintian on them)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(dpkg-dev debhelper)
if [ "${1:-}" = "--lint" ]; then packages+=(lintian); fi
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || $SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
done
# dpkg-buildpackage writes beside the source folder: build from a copy of the sources
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/vorundix"
git ls-files -z | xargs -0 cp --parents -t "$work/vorundix" 2>/dev/null ||
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$work/vorundix"
(cd "$work/vorundix" && dpkg-buildpackage -us -uc -b -j2 >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log"; exit 1; }
mkdir -p build-deb
rm -f build-deb/*.deb build-deb/*.ddeb
cp "$work"/*.deb build-deb/
for ddeb in "$work"/*.ddeb; do
  [ -e "$ddeb" ] && cp "$ddeb" "build-deb/$(basename "${ddeb%.ddeb}").deb"
done
ls build-deb/*.deb
if [ "${1:-}" = "--lint" ]; then
  lintian -I --fail-on error,warning build-deb/vorundix_*.deb
fi
