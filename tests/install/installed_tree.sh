#!/usr/bin/env bash
# Installs into a temporary prefix, moves the tree elsewhere and plays the moved copy headless
# to a screenshot, from a working folder outside both trees; then checks that the binary holds
# no path of the source or build tree and that the desktop entry and AppStream data validate.
# Arguments: BUILD_DIR SOURCE_DIR SANITIZED(ON/OFF) APP_ID
set -euo pipefail
build=$1 source=$2 sanitized=$3 app_id=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" --strip > /dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

printf '2.5 screenshot %s/home.png\n' "$work" > "$work/shots.txt"
(cd / && "$prefix/bin/brimvault" --headless --seconds 3 --script "$work/shots.txt" --data-dir "$work/user") \
  > "$work/out" 2> "$work/err" || fail "the moved binary exited $? ($(tail -3 "$work/err"))"
grep -q "assets $prefix/share/brimvault/assets" "$work/err" || fail "the moved binary did not use its own assets"
[ -s "$work/home.png" ] || fail "no screenshot from the moved binary"

# Source-file names that the sanitizers keep for their reports are the one exception, and only
# in a sanitizer build; a release binary holds no path of the tree at all.
found=$(strings "$prefix/bin/brimvault" | grep -F -e "$source" -e "$build" || true)
if [ "$sanitized" = ON ]; then
  found=$(grep -v -E "^$source/[A-Za-z0-9_/.-]+\.(h|hpp|cpp|tcc)$" <<< "$found" || true)
fi
[ -z "$found" ] || fail "build-machine paths in the binary: $(head -3 <<< "$found")"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" > "$work/as" 2>&1 \
  || fail "appstream: $(cat "$work/as")"
for size in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -s "$png" ] || fail "no ${size}px icon"
  # The PNG header holds the width as a big-endian number at byte 16.
  width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" = "$size" ] || fail "the ${size}px icon is $width pixels wide"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for f in LICENSE LICENSE.font copyright changelog.gz; do [ -s "$prefix/share/doc/brimvault/$f" ] || fail "no $f"; done
grep -qF 'Copyright (c) 2006 by Tavmjong Bah.' "$prefix/share/doc/brimvault/LICENSE.font" || fail "the font's licence lacks its Arev part"
[ -s "$prefix/share/brimvault/assets/fonts/DejaVuSans-Bold.ttf" ] || fail "the tree does not hold its own font"
# The entry starts what the tree holds: a plain name from bin/ (on every path), else the file.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
case $exec_line in
  brimvault) [ -x "$prefix/bin/brimvault" ] || fail "the desktop entry starts brimvault, but bin/ has none" ;;
  *) fail "the desktop entry of a bin/ install starts '$exec_line'" ;;
esac
zcat "$prefix/share/man/man6/brimvault.6.gz" | grep -q '^\\fB\\-\\-data\\-dir\\fR' || fail "the manual page lacks the options"
[ -s "$prefix/share/bash-completion/completions/brimvault" ] || fail "no bash completion"
echo "installed tree: moved, played and validated"
