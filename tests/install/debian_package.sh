#!/usr/bin/env bash
# Makes the Debian package, installs it with dpkg into a scratch root and starts the game from
# there headless.
# Arguments: BUILD_DIR APP_ID
set -euo pipefail
build=$1 app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd > "$work/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/brimvault_*.deb)
dpkg-deb -f "$deb" Package Depends | grep -q '^Depends: .*libsdl2' || fail "the package does not depend on SDL: $(dpkg-deb -f "$deb" Depends)"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its dependencies are the host's, not the scratch root's.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" > "$work/dpkg.log" 2>&1 \
  || fail "dpkg: $(tail -5 "$work/dpkg.log")"
for f in usr/bin/brimvault usr/share/brimvault/assets/Brimvault.json usr/share/brimvault/assets/fonts/DejaVuSans-Bold.ttf \
         usr/share/brimvault/assets/music/bgm.ogg \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
         usr/share/doc/brimvault/LICENSE usr/share/doc/brimvault/LICENSE.font usr/share/doc/brimvault/copyright; do
  [ -e "$root/$f" ] || fail "the package did not install $f"
done
unexpected=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -E '^\./usr/(bin|share)(/|$)|^\./usr/$|^\./$' || true)
[ -z "$unexpected" ] || fail "files outside /usr/bin and /usr/share: $unexpected"

"$root/usr/bin/brimvault" --headless --seconds 1.5 --data-dir "$work/user" > /dev/null 2> "$work/err" \
  || fail "the packaged binary exited $? ($(tail -3 "$work/err"))"
grep -q "assets $root/usr/share/brimvault/assets" "$work/err" || fail "the packaged binary did not use its own assets"
echo "package $(basename "$deb"): installed and started"
