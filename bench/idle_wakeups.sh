#!/usr/bin/env bash
# What a still home screen costs when nothing happens on it: how often each of the game's
# threads wakes (its voluntary and involuntary context switches from /proc, per second, over
# SECONDS_MEASURED after a settling time), the processor time it takes meanwhile (user and
# system, as a share of one core) and the process's memory (resident and private, from
# /proc/PID/smaps_rollup). The game runs in a 540 x 960 window on a fresh Xvfb with SDL's
# dummy audio driver (a real device's thread, paced the same, writing nowhere), with the sound
# switched on (the music plays) or off (nothing is due: the audio thread should not wake).
#
#   bench/idle_wakeups.sh [build/release/brimvault] [on|off]
#
# Environment: SECONDS_MEASURED (10), BRIMVAULT_ARGS (more flags for the game, e.g. --assets
# DIR). Installs what it needs (Xvfb, sqlite3) through scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb sqlite3
game=$(realpath "${1:-build/release/brimvault}") sound=${2:-on}
secs=${SECONDS_MEASURED:-10}
[ -x "$game" ] || { echo "no game at $game (cmake --build --preset release)" >&2; exit 1; }
case "$sound" in on) sound_on=1 ;; off) sound_on=0 ;; *) echo "sound: on or off" >&2; exit 2 ;; esac

work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

# The sound switch is a saved key, written before the run.
# shellcheck disable=SC2086
"$game" --headless --seconds 0.1 --data-dir "$work/user" ${BRIMVAULT_ARGS:-} > /dev/null 2>&1
sqlite3 "$work/user/data/brimvault.db" "INSERT OR REPLACE INTO prefs(key, value) VALUES ('SoundOn', $sound_on);"
# shellcheck disable=SC2086
"$game" --screen 540x960 --data-dir "$work/user" ${BRIMVAULT_ARGS:-} > "$work/game.log" 2>&1 &
bv=$!
pids=("$bv" "${pids[@]}")
sleep 8
[ -e "/proc/$bv/stat" ] || { echo "the game did not keep running; it said:" >&2; cat "$work/game.log" >&2; exit 1; }
grep -q "audio mixer" "$work/game.log" || { echo "the game opened no audio device: not a measure" >&2; exit 1; }

# TID NAME SWITCHES, one line per thread.
switches() {
  local task
  for task in /proc/"$bv"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ < "$task/comm")" \
      "$(awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' "$task/status")"
  done | sort
}
# The process's user and system time so far, in clock ticks.
ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$bv/stat"; }
switches > "$work/before"
cpu_before=$(ticks)
sleep "$secs"
cpu_after=$(ticks)
switches > "$work/after"
if grep -q "in the background" "$work/game.log"; then echo "the game lost the focus and paused: not a measure" >&2; exit 1; fi

echo "wake-ups per second, sound $sound, over $secs s:"
join -o 1.1,1.2,1.3,2.3 "$work/before" "$work/after" | awk -v s="$secs" '
  { n = ($4 - $3) / s; total += n; if (n >= 0.5) printf "  %-12s %6.1f\n", $2, n }
  END { printf "  %-12s %6.1f\n", "all", total }'
awk -v t="$((cpu_after - cpu_before))" -v hz="$(getconf CLK_TCK)" -v s="$secs" \
  'BEGIN { printf "processor: %.1f%% of one core\n", 100 * t / hz / s }'
awk '/^Rss:/ {r = $2} /^Private_(Clean|Dirty):/ {p += $2} END {
  printf "memory: %.1f MB resident, %.1f MB private\n", r / 1024, p / 1024 }' "/proc/$bv/smaps_rollup"
