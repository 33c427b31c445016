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
         etc/xdg/autostart/$id.desktop; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
desktop-file-validate "$prefix/etc/xdg/autostart/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
echo "installed program complete in $prefix"
