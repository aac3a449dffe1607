#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need, and any named
# on the command line (what one script alone needs).
# Does nothing when they are all there; uses apt-get as root and sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  fonts-noto-cjk python3-fonttools  # tools/fonts: the CJK fonts are cut from Noto Sans CJK
  sqlite3  # tools/gallery writes the saved progress of its later floors
  vorbis-tools  # oggenc: the synthesizer's long sounds ship as Ogg Vorbis
  desktop-file-utils appstream xvfb x11-utils libx11-dev openbox
  weston xwayland xdotool  # tests/window: a Wayland desktop, and closing a message box
  python3  # tools/art: the picture generators
  libpng-dev  # PNGs, read and written without SDL_image on the desktop
  bash-completion  # where the completion goes (its pkg-config file), and bash to test it in
  lintian devscripts  # the Debian package's checks: lintian, and devscripts' hardening-check
  clang-14 libclang-rt-14-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
