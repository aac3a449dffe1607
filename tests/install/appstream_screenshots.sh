#!/usr/bin/env bash
# The AppStream screenshots that the metainfo names are ones the gallery takes: for each
# NAME.png under BV_SCREENSHOT_URL, tools/gallery/gallery.sh has a shot NN-NAME.png to copy.
# Arguments: SOURCE_DIR
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
metainfo=$source/packaging/brimvault.metainfo.xml.in
images=$(grep -c '<image' "$metainfo")
names=$(sed -n 's|.*<image[^>]*>@BV_SCREENSHOT_URL@/\([a-z0-9-]*\)\.png</image>.*|\1|p' "$metainfo")
[ "$(wc -w <<< "$names")" = "$images" ] || fail "$metainfo: of $images images, only [$(xargs <<< "$names")] are BV_SCREENSHOT_URL/NAME.png"
for name in $names; do
  grep -qE "screenshot [0-9]{2}-$name\.png" "$source/tools/gallery/gallery.sh" \
    || fail "$metainfo names $name.png, but tools/gallery/gallery.sh takes no NN-$name.png"
done
echo "appstream: the gallery takes all $images screenshots the metainfo names"
