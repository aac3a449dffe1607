#!/usr/bin/env bash
# Builds everything in the sanitizer build and runs every test. Where clang is there (the
# set-up installs it), the fuzz targets are built too and each runs briefly first. Last, the
# browser edition is built and played in a headless Chromium with a phone's viewport.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
if command -v clang++-14 >/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
  ctest --preset fuzz
fi
ctest --preset debug
tests/web/run.sh --build
