# shellcheck shell=bash
# Sourced (bash) by the scripts that build the browser edition.
#
# Debian's emscripten ships its cache frozen and read-only under /usr/share, so
# emcc refuses to build any library variant it does not already have. We point
# it at a writable copy of its config and cache under build/web/emsdk instead,
# made once and made again only when the emscripten package changes.
#
# Exports EM_CONFIG, EM_CACHE, NODE_PATH and BV_WEB_PREFIX (where
# scripts/web-deps.sh installs the libraries the game links against).

bv_web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bv_web_setup_emsdk() {
  local sys=/usr/share/emscripten
  local dir="$bv_web_root/build/web/emsdk"
  if [ ! -f "$sys/.emscripten" ] || [ ! -d "$sys/cache" ]; then
    echo "web-env: emscripten is not installed (run scripts/web-deps.sh)" >&2
    return 1
  fi
  # Whatever identifies the installed emscripten: a new package version or a
  # changed system config means our copy is stale.
  local want
  want="$(cat "$sys/emscripten-version.txt" 2>/dev/null; md5sum <"$sys/.emscripten")"
  if [ -f "$dir/.ready" ] && [ "$(cat "$dir/.ready")" = "$want" ]; then
    return 0
  fi
  mkdir -p "$dir" || return 1
  # Two builds starting at once must not both copy; the second waits.
  {
    flock 9 || return 1
    if [ -f "$dir/.ready" ] && [ "$(cat "$dir/.ready")" = "$want" ]; then
      return 0
    fi
    echo "web-env: copying emscripten's cache to $dir (once)" >&2
    rm -rf "$dir/cache" "$dir/cache.part" || return 1
    cp -a "$sys/cache" "$dir/cache.part" || return 1
    mv "$dir/cache.part" "$dir/cache" || return 1
    # The copy is ours, so the cache may grow; emcc locks it while it writes.
    sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' -e '/^CACHE *=/d' \
      "$sys/.emscripten" >"$dir/emscripten.config" || return 1
    # (Debian's file has no newline at its end.)
    printf "\nCACHE = '%s'\n" "$dir/cache" >>"$dir/emscripten.config"
    printf '%s' "$want" >"$dir/.ready"
  } 9>"$dir/.lock"
}

bv_web_setup_emsdk || return 1

export EM_CONFIG="$bv_web_root/build/web/emsdk/emscripten.config"
export EM_CACHE="$bv_web_root/build/web/emsdk/cache"
# emcc's JS optimizer needs acorn, which Debian keeps in /usr/share/nodejs; a
# node from outside Debian does not look there on its own.
case ":${NODE_PATH:-}:" in
  *:/usr/share/nodejs:*) ;;
  *) export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" ;;
esac
export BV_WEB_PREFIX="$bv_web_root/build/web/deps/prefix"
