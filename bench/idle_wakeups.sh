#!/usr/bin/env bash
# What a screen costs when nobody touches it: how often each of the game's threads wakes (its
# voluntary and involuntary context switches from /proc, per second, over SECONDS_MEASURED
# after a settling time; threads of one name summed, with how many there are), the processor
# time it takes meanwhile (user and system, as a share of one core) and the process's memory
# (resident and private, from /proc/PID/smaps_rollup). The game runs in a 540 x 960 window on
# a fresh Xvfb with SDL's dummy audio driver (a real device's thread, paced the same, writing
# nowhere), with the sound switched on (the music plays) or off (the audio thread should not
# wake), on one of these screens:
#
#   home     the home screen, its title die bobbing (the default)
#   shop     the shop popup open over it
#   cleared  floor 1 cleared (seed 3): the popup waits for a tap on its next-floor button
#
# A screen where nothing moves, plays or is due should show next to no wake-ups at all: the
# loop then sleeps until input comes.
#
#   bench/idle_wakeups.sh [build/release/brimvault] [on|off] [home|shop|cleared]
#
# Environment: SECONDS_MEASURED (10), BRIMVAULT_ARGS (more flags for the game, e.g. --assets
# DIR). Installs what it needs (Xvfb, sqlite3) through scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb sqlite3
game=$(realpath "${1:-build/release/brimvault}") sound=${2:-on} screen=${3:-home}
secs=${SECONDS_MEASURED:-10}
[ -x "$game" ] || { echo "no game at $game (cmake --build --preset release)" >&2; exit 1; }
case "$sound" in on) sound_on=1 ;; off) sound_on=0 ;; *) echo "sound: on or off" >&2; exit 2 ;; esac
# What brings the screen up, and how long after the start it is settled.
flags=() settle=8 script=()
case "$screen" in
  home) ;;
  shop) script=("4 tap ShopBtn") ;;
  # The dice pan stops the dice whenever they tumble: four rolls clear floor 1 with this seed.
  cleared) flags=(--seed 3) script=("3 tap PlayBtn") settle=26
    for t in $(seq 5.5 0.5 20); do script+=("$t tap DicePan"); done ;;
  *) echo "screen: home, shop or cleared" >&2; exit 2 ;;
esac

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
if [ ${#script[@]} -gt 0 ]; then
  printf '%s\n' "${script[@]}" > "$work/script.txt"
  flags+=(--script "$work/script.txt")
fi
# shellcheck disable=SC2086
"$game" --screen 540x960 --data-dir "$work/user" "${flags[@]}" ${BRIMVAULT_ARGS:-} > "$work/game.log" 2>&1 &
bv=$!
pids=("$bv" "${pids[@]}")
sleep "$settle"
[ -e "/proc/$bv/stat" ] || { echo "the game did not keep running; it said:" >&2; cat "$work/game.log" >&2; exit 1; }
grep -q "audio mixer" "$work/game.log" || { echo "the game opened no audio device: not a measure" >&2; exit 1; }

# TID NAME SWITCHES, one line per thread.
switches() {
  local task name
  for task in /proc/"$bv"/task/*; do
    # The process's first thread is the game's loop; the others carry the process's name too.
    name=$(tr ' ' _ < "$task/comm")
    [ "${task##*/}" = "$bv" ] && name=loop
    printf '%s %s %s\n' "${task##*/}" "$name" \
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

echo "wake-ups per second, $screen screen, sound $sound, over $secs s:"
# Busiest first; a thread that came or went in between counts from what both lists hold.
join -o 1.1,1.2,1.3,2.3 "$work/before" "$work/after" |
  awk -v s="$secs" '{ sum[$2] += ($4 - $3) / s; count[$2]++ }
    END { for (name in sum) printf "%s %d %.3f\n", name, count[name], sum[name] }' |
  sort -k3,3gr -k1,1 |
  awk '{ total += $3; printf "  %-16s %6.1f\n", $1 ($2 > 1 ? " x" $2 : ""), $3 }
    END { printf "  %-16s %6.1f\n", "all", total }'
awk -v t="$((cpu_after - cpu_before))" -v hz="$(getconf CLK_TCK)" -v s="$secs" \
  'BEGIN { printf "processor: %.1f%% of one core\n", 100 * t / hz / s }'
awk '/^Rss:/ {r = $2} /^Private_(Clean|Dirty):/ {p += $2} END {
  printf "memory: %.1f MB resident, %.1f MB private\n", r / 1024, p / 1024 }' "/proc/$bv/smaps_rollup"
