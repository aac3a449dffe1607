#!/usr/bin/env bash
# A windowed climb of the tower for frame times and memory: from the home screen up every
# floor as a player climbs it, each won at its first stop of the dice, so that every map and
# every monster is shown. Runs under a virtual X server with SDL's software renderer, unless
# DISPLAY is set and TOWER_USE_DISPLAY=1, with a sound device (SDL's dummy driver: the mixer
# and its thread run as on a real one, writing nowhere) unless SDL_AUDIODRIVER says otherwise.
# Prints the frame times (from the state dump) and the memory figures (from the process
# itself): resident and private memory sampled from /proc/PID/smaps_rollup during the run, and
# the kernel's high-water mark of resident memory (VmHWM) at the end.
#
#   scripts/tower-run.sh [BINARY]          BINARY: default build/release/brimvault; all 70
#                                          floors, about ten minutes
#   TOWER_FLOORS=N scripts/tower-run.sh    floors 1 to N only
#   TOWER_KEEP=DIR scripts/tower-run.sh    keep the script, the state dump, the log and the
#                                          memory samples (seconds, resident, private and
#                                          VmHWM in KiB) in DIR
#   TOWER_SIZE=WxH scripts/tower-run.sh    the window's size (540x960 unless told)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/brimvault}
top=${TOWER_FLOORS:-70}
size=${TOWER_SIZE:-540x960}
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "tower-run: TOWER_SIZE is WxH, not '$size'" >&2; exit 2; }
[[ "$top" =~ ^[0-9]+$ ]] && [ "$top" -ge 1 ] && [ "$top" -le 70 ] || { echo "tower-run: TOWER_FLOORS is 1 to 70, not '$top'" >&2; exit 2; }
[ -x "$bin" ] || { echo "tower-run: no game binary at $bin (build the release preset first)" >&2; exit 2; }
work=$(mktemp -d)
keep() { if [ -n "${TOWER_KEEP:-}" ]; then mkdir -p "$TOWER_KEEP" && cp -r "$work"/. "$TOWER_KEEP"/; fi; rm -rf "$work"; }
trap keep EXIT

# The floors played, in order.
floors=()
for ((f = 1; f <= top; f++)); do floors+=("$f"); done

# Each floor takes 8 s: the fade-in and the first roll, the monster weakened to 1 HP and the
# dice stopped (a spare tap or two in case the roll had not begun), the floor-cleared popup,
# and the next-floor button.
cycle=8
first=4  # the play button at 3 s; floor 1's screen comes a second later, after the fade-out
{
    echo "$((first - 1)) tap PlayBtn"
    for i in "${!floors[@]}"; do
        t=$((first + i * cycle))
        echo "$((t + 1)).5 set Monster.HP 1"
        echo "$((t + 2)) tap DicePan"
        echo "$((t + 2)).5 tap DicePan"
        echo "$((t + 3)) tap DicePan"
        next=${floors[$((i + 1))]:-}
        if [ -z "$next" ]; then
            echo "$((t + 7)) quit"
        else
            echo "$((t + cycle)) tap NextFloorBtn"
        fi
    done
} > "$work/tower.script"
floor1_end=$((first + cycle))
echo "tower-run: floors ${floors[*]}; about $((first + ${#floors[@]} * cycle)) s"

if [ "${TOWER_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb > /dev/null || { echo "tower-run: needs Xvfb (Debian package xvfb)" >&2; exit 2; }
    # A screen that holds the whole window.
    xscreen=$(awk -F x '{printf "%dx%d", ($1 > 1280 ? $1 : 1280), ($2 > 1024 ? $2 : 1024)}' <<< "$size")
    Xvfb -displayfd 3 -screen 0 "${xscreen}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb=$!
    trap 'kill "$xvfb" 2> /dev/null; keep' EXIT
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
fi
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

/usr/bin/time -v -o "$work/time.txt" "$bin" --screen "$size" --data-dir "$work/user" --ads none --seed 1 \
    --script "$work/tower.script" --dump-state "$work/state.json" > "$work/out.txt" 2>&1 &
timer=$!
game=""
for _ in $(seq 50); do game=$(pgrep -P "$timer" || true); [ -n "$game" ] && break; sleep 0.1; done
began=$(date +%s.%N)
# Resident and private memory and the peak of resident memory so far (the kernel's
# high-water mark), five times a second, with the seconds since start. The last sample is
# taken as the game ends, so its high-water mark is the run's.
while [ -n "$game" ] && kill -0 "$game" 2> /dev/null; do
    mem=$(cat "/proc/$game/smaps_rollup" "/proc/$game/status" 2> /dev/null |
        awk '/^Rss:/ {r=$2} /^Private_(Clean|Dirty):/ {p+=$2} /^VmHWM:/ {h=$2} END {if (r && h) print r, p, h}' || true)
    [ -n "$mem" ] && awk -v now="$(date +%s.%N)" -v began="$began" -v mem="$mem" 'BEGIN {print now - began, mem}' >> "$work/memory.txt"
    sleep 0.2
done
wait "$timer" || { echo "tower-run: the game failed; its output:" >&2; cat "$work/out.txt" >&2; exit 1; }

grep -q "audio mixer" "$work/out.txt" || echo "tower-run: the game opened no sound device (SDL_AUDIODRIVER=$SDL_AUDIODRIVER)" >&2
grep -q "Exception\|script: " "$work/out.txt" && { echo "tower-run: the script did not run cleanly:" >&2; grep "Exception\|script: " "$work/out.txt" >&2; }
python3 - "$work" "$floor1_end" << 'PY'
import json, sys
work, floor1_end = sys.argv[1], float(sys.argv[2])
state = json.load(open(f"{work}/state.json"))
print("reached floor", state["GameManager"]["CurLevelInfo"]["Floor"])
frames = state.get("frames")
if frames and all(k in frames for k in ("count", "median_ms", "p99_ms", "longest_ms")):
    print("frames: %d, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms" %
          (frames["count"], frames["median_ms"], frames["p99_ms"], frames["longest_ms"]))
    if "over_refresh" in frames:
        print("frames over 16.7 ms (a 60 Hz refresh): %d" % frames["over_refresh"])
elif frames:
    print("frames:", json.dumps(frames))
else:
    print("frames: the state dump has no frame statistics")
samples = [tuple(map(float, l.split())) for l in open(f"{work}/memory.txt") if len(l.split()) == 4]
mib = lambda kb: kb / 1024
if samples:
    print("peak resident %.1f MiB, peak private %.1f MiB (sampled); VmHWM at the end %.1f MiB" %
          (mib(max(s[1] for s in samples)), mib(max(s[2] for s in samples)), mib(samples[-1][3])))
after1 = [s for s in samples if s[0] >= floor1_end - 0.5]
if after1:
    rss = [s[1] for s in after1]
    private = [s[2] for s in after1]
    print("resident after floor 1 %.1f MiB; highest after it %.1f MiB (+%.1f); at the end %.1f MiB" %
          (mib(rss[0]), mib(max(rss)), mib(max(rss) - rss[0]), mib(rss[-1])))
    print("private after floor 1 %.1f MiB; highest after it %.1f MiB (+%.1f); at the end %.1f MiB" %
          (mib(private[0]), mib(max(private)), mib(max(private) - private[0]), mib(private[-1])))
    print("VmHWM by the end of floor 1 %.1f MiB; over the whole run %.1f MiB (+%.1f)" %
          (mib(after1[0][3]), mib(after1[-1][3]), mib(after1[-1][3] - after1[0][3])))
for line in open(f"{work}/time.txt"):
    if "Maximum resident set size" in line:
        print("peak resident (the process's own figure, from time -v) %.1f MiB" % (int(line.split(":")[1]) / 1024))
PY
