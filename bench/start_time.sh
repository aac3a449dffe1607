#!/usr/bin/env bash
# How long the game takes from exec to its first presented frame, beside a bare SDL2 program
# (bench/bare/bare_sdl_start.cpp, built with the benches) that opens the same window and
# presents one frame the way the game does without a GPU. Three measures, each of RUNS pairs
# (the two programs one after the other, in turns which goes first): in a window (SIZE, on a
# fresh Xvfb for every pair that, like a desktop's, does not reset between clients and has
# served one already (an unmeasured start of the bare program: a fresh server's first client
# waits for its keymap, and one after a reset for the reset); SDL_AUDIODRIVER=dummy; the
# renderer the game picks itself), the same pinned to two cores
# (taskset -c 0,1), and headless (HEADLESS_SIZE, SDL's dummy video driver and an offscreen
# surface).
#
# "First presented frame" is seen the same way in both programs: run with
# --quit-at-first-frame, each prints `first frame at S cpu C` on standard output right after its
# first present returns (the wall clock, seconds since 1970, and the CPU seconds the process
# had used); the script takes the wall clock in the shell that then execs the program, so the
# time counts everything from exec: loading the libraries, SDL, the game's start and the
# present. A user folder is made by one run before the measures (a returning player's start),
# and one unmeasured pair warms the file cache.
#
#   bench/start_time.sh build/release/brimvault [build/release/bench/bare_sdl_start]
#
# Environment: RUNS (15), SIZE (540x960), HEADLESS_SIZE (1080x1920), BRIMVAULT_ARGS (more
# flags for the game, e.g. --assets DIR). Needs Xvfb (apt-get install xvfb) and taskset.
set -euo pipefail
game=$1
bare=${2:-$(dirname "$game")/bench/bare_sdl_start}
runs=${RUNS:-15} size=${SIZE:-540x960} hsize=${HEADLESS_SIZE:-1080x1920}
command -v Xvfb > /dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
[ -x "$bare" ] || { echo "no bare program at $bare (build the benches)" >&2; exit 1; }
xscreen=$(awk -F x '{printf "%dx%d", ($1 > 1280 ? $1 : 1280), ($2 > 1024 ? $2 : 1024)}' <<< "$size")
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
xvfb=
stop_x() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; fi
  xvfb=
}
cleanup() { stop_x; rm -rf "$work"; }
trap cleanup EXIT

fresh_x() {
  stop_x
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${xscreen}x24" -nolisten tcp -noreset 3> "$work/display" 2> /dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

# One start: PIN (cores, or empty) and the command; prints "MS CPU_S".
start() {
  local pin=$1
  shift
  local out
  out=$(
    [ -z "$pin" ] || taskset -pc "$pin" "$BASHPID" > /dev/null
    printf '%s\n' "$EPOCHREALTIME"
    exec "$@" 2> "$work/stderr"
  ) || { echo "failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
  awk 'NR == 1 {t0 = $1} /^first frame at / {printf "%.2f %.4f\n", ($4 - t0) * 1000, $6; found = 1}
       END {if (!found) exit 1}' <<< "$out" || { echo "no first frame from: $*" >&2; cat "$work/stderr" >&2; exit 1; }
}

# Median and the middle half's range of the numbers on stdin.
stats() {
  sort -g | awk '{v[NR] = $1} END {
    n = NR
    printf "%.1f (%.1f-%.1f)", v[int((n + 1) / 2)], v[int((n + 3) / 4)], v[int((3 * n + 3) / 4)]}'
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# shellcheck disable=SC2206
game_cmd=("$game" --data-dir "$work/user" --quit-at-first-frame ${BRIMVAULT_ARGS:-})

measure() {
  local name=$1 pin=$2 mode=$3 screen=$4
  local flags=(--screen "$screen")
  [ "$mode" = headless ] && flags=(--headless "${flags[@]}")
  : > "$work/game.txt"
  : > "$work/bare.txt"
  for run in $(seq 0 "$runs"); do
    if [ "$mode" = window ]; then
      fresh_x
      # A desktop's server has served clients long before: neither program pays its first.
      "$bare" "${flags[@]}" > /dev/null
    fi
    if ((run % 2)); then
      g=$(start "$pin" "${game_cmd[@]}" "${flags[@]}")
      b=$(start "$pin" "$bare" "${flags[@]}")
    else
      b=$(start "$pin" "$bare" "${flags[@]}")
      g=$(start "$pin" "${game_cmd[@]}" "${flags[@]}")
    fi
    # Run 0 only warms the caches.
    if ((run > 0)); then
      echo "$g" >> "$work/game.txt"
      echo "$b" >> "$work/bare.txt"
    fi
  done
  stop_x
  local gm bm
  gm=$(cut -d' ' -f1 "$work/game.txt" | median)
  bm=$(cut -d' ' -f1 "$work/bare.txt" | median)
  printf '%-26s brimvault %s ms, bare %s ms (median, middle half), %.2fx; CPU %s s vs %s s\n' \
    "$name:" "$(cut -d' ' -f1 "$work/game.txt" | stats)" "$(cut -d' ' -f1 "$work/bare.txt" | stats)" \
    "$(echo "$gm / $bm" | bc -l)" "$(cut -d' ' -f2 "$work/game.txt" | median)" "$(cut -d' ' -f2 "$work/bare.txt" | median)"
}

# The user folder of a returning player.
fresh_x
start "" "${game_cmd[@]}" --screen "$size" > /dev/null
stop_x

echo "exec to first presented frame, $runs pairs each:"
measure "window $size" "" window "$size"
measure "window $size, 2 cores" 0,1 window "$size"
measure "headless $hsize" "" headless "$hsize"
