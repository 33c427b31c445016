#!/usr/bin/env bash
# The Debian package as a maintainer checks it: built with debhelper, lintian without errors,
# warnings or hardening tags. Skipped (77) where the package tools are not installed.
set -euo pipefail
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "no $tool: package not checked"; exit 77; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$(dirname "$0")/../scripts/build-deb.sh" "$out" --lint
