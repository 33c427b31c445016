#!/usr/bin/env bash
# Builds the Debian packages from a copy of the checked-in sources into <folder>; with --lint,
# lintian then passes them only without errors, warnings or hardening tags. Needs dpkg-dev,
# debhelper (and lintian); scripts/package.sh installs them.
#   scripts/build-deb.sh <folder> [--lint]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/vorundix" "$out"
# dpkg-buildpackage writes beside the source folder and into it: build from a copy
git ls-files -z | xargs -0 cp --parents -t "$work/vorundix"
(cd "$work/vorundix" && dpkg-buildpackage -us -uc -b -j2 >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log"; exit 1; }
rm -f "$out"/vorundix*.deb
cp "$work"/*.deb "$out"/
for ddeb in "$work"/*.ddeb; do
  [ -e "$ddeb" ] && cp "$ddeb" "$out/$(basename "${ddeb%.ddeb}").deb"
done
ls "$out"/vorundix*.deb
if [ "${2:-}" = "--lint" ]; then
  status=0
  report="$(lintian -I --fail-on error,warning "$out"/vorundix_*.deb 2>&1)" || status=$?
  report="$(grep -v 'root privileges' <<<"$report" || true)"
  [ -z "$report" ] || echo "$report"
  [ "$status" -eq 0 ] || { echo "lintian found errors or warnings"; exit 1; }
  if grep -q 'hardening' <<<"$report"; then echo "hardening tags remain"; exit 1; fi
  echo "lintian: no errors, no warnings, no hardening tags"
fi
