#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that it is a whole desktop program there:
# the program, its sounds and help where it looks for them, a valid launcher, icon, metadata
# and autostart entry.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.vorundix.Vorundix
for f in bin/vorundix share/vorundix/help/Vorundix.qch \
         share/vorundix/sounds/AttentionM.wav share/vorundix/sounds/AttentionF.wav \
         share/vorundix/sounds/Solfami.wav share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         etc/xdg/autostart/$id.desktop share/man/man1/vorundix.1; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
# the sound and help modules, where the installed program looks for them
for module in sound help; do
  [ -n "$(find "$prefix" -path "*/lib*/vorundix/libvorundix-$module.so")" ] ||
    { echo "missing: the $module module"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
desktop-file-validate "$prefix/etc/xdg/autostart/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
# one version: the program, its metadata, its manual page and the Debian changelog
version="$("$prefix/bin/vorundix" --version | sed 's/^vorundix //')"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  { echo "metadata release is not $version"; exit 1; }
grep -q "\"Vorundix $version\"" "$prefix/share/man/man1/vorundix.1" ||
  { echo "manual page is not of $version"; exit 1; }
source="$(dirname "$0")/.."
head -1 "$source/debian/changelog" | grep -q "^vorundix ($version)" ||
  { echo "debian/changelog does not name $version"; exit 1; }
if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z "$prefix/share/man/man1/vorundix.1" 2>&1)"
  [ -z "$warnings" ] || { echo "manual page: $warnings"; exit 1; }
fi
echo "installed program complete in $prefix, version $version"
