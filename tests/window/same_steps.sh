#!/usr/bin/env bash
# A window steps the game as a headless run does: the same seeded script, played once headless
# and once in a real window on a fresh X server, ends in the same state, dice in flight and
# all, and so does one that sleeps on a still screen before its last taps. The state dumps are compared whole, but for what no two runs share: the frame times
# and the name of the run's log file.
# Arguments: BRIMVAULT
set -euo pipefail
game=$1
work=$(mktemp -d)
# shellcheck source=tests/window/displays.sh
source "$(dirname "$0")/displays.sh"
cleanup() {
  stop_displays
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The play screen, five rolls stopped as soon as they tumble, and the end in the middle of the
# last volley, where a step of another length would have put every flying die elsewhere.
cat > "$work/volley.txt" << SCRIPT
3 tap PlayBtn
5.5 tap DicePan
6 tap DicePan
6.5 tap DicePan
7 tap DicePan
7.5 tap DicePan
7.9 quit
SCRIPT
# Floor 1 cleared with this seed, its popup up: the window sleeps between the beaten monster's
# blinks and the game's other calls, and the frames slept through must leave every call, and
# the confetti that falls meanwhile, where stepping them would have.
{
  echo "3 tap PlayBtn"
  for t in $(seq 5.5 0.5 20); do echo "$t tap DicePan"; done
  echo "22.5 quit"
} > "$work/rest.txt"
play() {  # play NAME SCRIPT FLAGS...: a run on a fresh user folder of the same name each time
  rm -rf "$work/user"
  "$game" --seed 3 --screen 540x960 --data-dir "$work/user" --script "$work/$2.txt" \
    --dump-state "$work/$1.json" "${@:3}" > "$work/$1.log" 2>&1 || fail "the $1 run exited $? ($(tail -3 "$work/$1.log"))"
}

cat > "$work/compare.cmake" << 'CMAKE'
foreach(run headless windowed)
  file(READ "${WORK}/${run}.json" state)
  string(JSON state REMOVE "${state}" frames)
  string(JSON state REMOVE "${state}" LogManager LogFilePath)
  file(WRITE "${WORK}/${run}.state" "${state}\n")
  set(${run} "${state}")
endforeach()
string(JSON same EQUAL "${headless}" "${windowed}")
if(NOT same)
  message(FATAL_ERROR "not the same state")
endif()
CMAKE

# The headless runs before any display is there, whose libraries keep allocations to the end.
for script in volley rest; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy play "headless-$script" "$script" --headless
done
start_xvfb 1280x1024
for script in volley rest; do
  cp "$work/headless-$script.json" "$work/headless.json"
  # The display libraries keep small allocations to the end (see laptop_screen.sh).
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 play windowed "$script"
  grep -q "video driver x11" "$work/windowed.log" || fail "the windowed run had no window: $(grep 'video driver' "$work/windowed.log")"
  cmake -DWORK="$work" -P "$work/compare.cmake" > /dev/null 2>&1 ||
    fail "the windowed run of $script ended elsewhere than the headless one:
$(diff "$work/headless.state" "$work/windowed.state" | head -40)"
  echo "$script: the windowed and the headless run end in the same state"
done
