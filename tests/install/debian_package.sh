#!/usr/bin/env bash
# Checks the Debian package that source_package.sh built from the source tarball: lintian
# passes it without an error or a warning, the binary is hardened, and dpkg installs it into a
# scratch root from which the game starts headless, on its own assets and the system's font.
# Arguments: PACKAGE_DIR APP_ID
set -euo pipefail
dir=$1 app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

deb=$(ls "$dir"/brimvault_*.deb)
lintian --fail-on error,warning "$deb" > "$work/lintian" 2>&1 \
  || fail "lintian: $(grep -v '^[IN]: \|^running with root' "$work/lintian" || cat "$work/lintian")"

dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "the package does not depend on SDL: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-dejavu-core' || fail "the package does not depend on the font's package"
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
! grep -q '\.ttf$' "$work/contents" || fail "the package ships a font of its own: $(grep '\.ttf$' "$work/contents")"
unexpected=$(grep -v -E '^\./usr/(games|share)(/|$)|^\./usr/$|^\./$' "$work/contents" || true)
[ -z "$unexpected" ] || fail "files outside /usr/games and /usr/share: $unexpected"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its dependencies are the host's, not the scratch root's.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" > "$work/dpkg.log" 2>&1 \
  || fail "dpkg: $(tail -5 "$work/dpkg.log")"
for f in usr/games/brimvault usr/share/brimvault/assets/Brimvault.json usr/share/brimvault/assets/music/bgm.ogg \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
         usr/share/man/man6/brimvault.6.gz usr/share/bash-completion/completions/brimvault \
         usr/share/doc/brimvault/changelog.gz usr/share/doc/brimvault/copyright; do
  [ -e "$root/$f" ] || fail "the package did not install $f"
done
grep -qx 'Exec=/usr/games/brimvault' "$root/usr/share/applications/$app_id.desktop" \
  || fail "the desktop entry does not start /usr/games/brimvault: $(grep '^Exec' "$root/usr/share/applications/$app_id.desktop")"
# Both licences of the font, with their copyright lines, whichever copy of it is read.
for line in 'Copyright (c) 2003 by Bitstream, Inc.' 'Copyright (c) 2006 by Tavmjong Bah.' 'License: Arev'; do
  grep -qF "$line" "$root/usr/share/doc/brimvault/copyright" || fail "the package's copyright lacks '$line'"
done

# Debian 12's own start files carry no control-flow marks (its /usr/bin/ls has none either),
# so no program linked here can have them; the rest must all be there.
hardening-check --nocfprotection "$root/usr/games/brimvault" > "$work/hardening" 2>&1 \
  || fail "hardening-check: $(cat "$work/hardening")"

"$root/usr/games/brimvault" --headless --seconds 1.5 --data-dir "$work/user" > /dev/null 2> "$work/err" \
  || fail "the packaged binary exited $? ($(tail -3 "$work/err"))"
grep -q "assets $root/usr/share/brimvault/assets" "$work/err" || fail "the packaged binary did not use its own assets"
grep -q "font $font" "$work/err" || fail "the packaged binary did not use the system's font $font"
echo "package $(basename "$deb"): lintian clean, hardened, installed and started"
