#!/usr/bin/env bash
# Builds the browser edition into build/web/site (a folder of static files) and serves it on
# 127.0.0.1. The first run also builds its libraries from Debian's source packages (once).
#   scripts/web.sh [--port N]   build, then serve until Ctrl+C (default port 8080)
#   scripts/web.sh --build      build only
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh sox rsync
scripts/web-deps.sh
# shellcheck source=scripts/web-env.sh
source scripts/web-env.sh

# The home-screen icons are drawn by the desktop build's rasteriser, from the same picture.
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target bvraster

# The page's asset folder: the game's own, with every sound over 100 KB as IMA ADPCM (a
# quarter of the bytes, still a WAV that SDL reads), since a phone downloads it all before the
# first frame. Copied only where the source is newer, so an unchanged folder relinks nothing.
mkdir -p build/web/assets
rsync -a --delete --exclude='sounds/*.wav' assets/ build/web/assets/
for wav in assets/sounds/*.wav; do
  out="build/web/assets/sounds/$(basename "$wav")"
  [ "$out" -nt "$wav" ] && continue
  if [ "$(stat -c %s "$wav")" -gt 102400 ]; then
    sox "$wav" -e ima-adpcm "$out"
  else
    cp "$wav" "$out"
  fi
done
find build/web/assets/sounds -name '*.wav' | while read -r out; do
  [ -e "assets/sounds/$(basename "$out")" ] || rm -f "$out"
done

emcmake cmake -S . -B build/web/game -DCMAKE_BUILD_TYPE=Release -DBV_WEB_ASSETS="$PWD/build/web/assets" \
  -DCMAKE_PREFIX_PATH="$BV_WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$BV_WEB_PREFIX" \
  -DSDL2_DIR="$BV_WEB_PREFIX/lib/cmake/SDL2" >build/web/configure.log 2>&1 ||
  { tail -30 build/web/configure.log >&2; exit 1; }
cmake --build build/web/game -j "$(nproc)" --target brimvault

# Assembled aside and swapped in whole, so a server never hands out half of two versions.
site=build/web/site
rm -rf "$site.new"
mkdir -p "$site.new/icons"
for f in web/*; do
  [ "$(basename "$f")" = serve.mjs ] || cp -r "$f" "$site.new/"
done
cp build/web/game/brimvault.js build/web/game/brimvault.wasm build/web/game/brimvault.data "$site.new/"
# The loading screen shows the boot screen's own title, where the game will draw it.
cp assets/atlases/ui/title_logo.svg "$site.new/title-logo.svg"
cp assets/atlases/ui/title_dice.svg "$site.new/title-dice.svg"
for size in 192 512; do
  build/release/tools/raster/bvraster assets/icons/brimvault.svg "$size" "$site.new/icons/icon-$size.png"
done
# The service worker's cache is named after what it keeps: a new build replaces the old.
build_id=$(cd "$site.new" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
sed -i "s/@BUILD_ID@/$build_id/g" "$site.new/sw.js"
rm -rf "$site.old"
[ -d "$site" ] && mv "$site" "$site.old"
mv "$site.new" "$site"
rm -rf "$site.old"
echo "web: built $site ($(du -sh "$site" | cut -f1), build $build_id)"

[ "$serve" = 1 ] || exit 0
exec node web/serve.mjs --root "$site" --port "$port"
