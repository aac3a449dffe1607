#!/usr/bin/env bash
# The browser edition's tests in Debian's Chromium, and its benchmark.
#   tests/web/run.sh            run the tests against build/web/site (BV_WEB_SITE=DIR for another)
#   tests/web/run.sh --build    build the site first (scripts/web.sh --build)
#   tests/web/run.sh --bench    run the benchmark instead of the tests
# Installs Chromium (Debian's package) and the tests' npm packages, pinned by the lock file,
# when they are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

build=0 bench=0
for arg in "$@"; do
  case "$arg" in
    --build) build=1 ;;
    --bench) bench=1 ;;
    *) echo "usage: tests/web/run.sh [--build] [--bench]" >&2; exit 2 ;;
  esac
done

if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  "$root/scripts/setup.sh" chromium
fi
# Debian's node comes with emscripten; its npm is a package of its own. A node from elsewhere
# brings its own npm.
command -v npm >/dev/null || "$root/scripts/setup.sh" npm

# npm ci wipes and reinstalls; only do it when the lock file changed since the last time.
stamp="$here/node_modules/.bv-lock"
want="$(sha256sum "$here/package-lock.json" | cut -d' ' -f1)"
if [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
  npm ci --prefix "$here" --no-audit --no-fund --loglevel=error
  printf '%s\n' "$want" >"$stamp"
fi

[ "$build" = 1 ] && "$root/scripts/web.sh" --build

cd "$root"
if [ "$bench" = 1 ]; then
  exec node tests/web/bench.mjs
fi
# Debian 12's node 18 runs test files one at a time and knows no --test-concurrency.
jobs=()
node --help | grep -q -- --test-concurrency && jobs=(--test-concurrency="${BV_WEB_JOBS:-2}")
exec node --test "${jobs[@]}" tests/web/
