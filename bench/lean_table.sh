#!/usr/bin/env bash
# What the game costs, two builds side by side in one run: an older binary and a newer one,
# each measured the same way in the same minutes, beside Debian's toppler where a figure
# needs an anchor. Prints one table in Markdown.
#
#   bench/lean_table.sh OLD_BINARY NEW_BINARY
#
# Rows: memory at a still home screen (windowed 540 x 960, SDL's dummy sound device, the
# renderer left to SDL), its threads, the same with the sound off, the peak of a headless
# 1080 x 1920 run through floor 1, wake-ups a second on a still screen, the balance tool's
# speed on one core, the play screen's CPU at 1080 x 1920 and 540 x 960, exec to the first
# presented frame beside a bare SDL2 program (bench/start_time.sh; the old binary needs its
# --quit-at-first-frame), and a windowed climb
# (scripts/tower-run.sh: its longest frames and memory).
#
# Environment: QUICK=1 shortens every measure (for trying the script, not for figures);
# CLIMB_FLOORS (70) floors of the climbs. The long measures run at the same time on separate
# cores (two each), so that the whole table takes about as long as one climb.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1") new=$(realpath "$2")
scripts/setup.sh xvfb toppler sqlite3 > /dev/null
quick=${QUICK:-0}
floors=${CLIMB_FLOORS:-70}
if [ "$quick" = 1 ]; then settle=3 secs=5 runs=1 floors=${CLIMB_FLOORS:-3}; else settle=10 secs=30 runs=3; fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$out"' EXIT

# A fresh X server; prints its display number.
xserver() {
  local file
  file=$(mktemp -p "$out")
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$file" > /dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  echo "$!:$(cat "$file")"
}
mem() {  # PID -> "resident private" in MB
  awk '/^Rss:/ {r = $2} /^Private_(Clean|Dirty):/ {p += $2} END {printf "%.1f %.1f", r / 1024, p / 1024}' "/proc/$1/smaps_rollup"
}
threads() { ls "/proc/$1/task" | wc -l; }

# toppler at its title screen, and each game at its still home screen (sound on, then off),
# each on a fresh X server with the renderer SDL picks.
home() {
  local x pid d work
  x=$(xserver) d=${x#*:}
  HOME=$out DISPLAY=:$d SDL_AUDIODRIVER=dummy /usr/games/toppler -s > /dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  echo "toppler $(mem "$pid") $(threads "$pid")" > "$out/home.toppler"
  kill "$pid" "${x%%:*}"
  for which in old new; do
    for sound in 1 0; do
      local bin=$old
      [ "$which" = new ] && bin=$new
      work=$(mktemp -d -p "$out")
      "$bin" --headless --seconds 0.1 --data-dir "$work" > /dev/null 2>&1
      sqlite3 "$work/data/brimvault.db" "INSERT OR REPLACE INTO prefs(key, value) VALUES ('SoundOn', $sound);"
      x=$(xserver) d=${x#*:}
      DISPLAY=:$d SDL_AUDIODRIVER=dummy "$bin" --screen 540x960 --data-dir "$work" > "$work/log" 2>&1 &
      pid=$!
      sleep "$settle"
      echo "$which $sound $(mem "$pid") $(threads "$pid")" >> "$out/home.games"
      kill "$pid"; wait "$pid" 2> /dev/null || true
      kill "${x%%:*}"
    done
  done
}

# Peak resident of a headless 1080 x 1920 run: the home screen, then floor 1 played a while.
headless_peak() {
  local bin=$1 work
  work=$(mktemp -d -p "$out")
  printf '3 tap PlayBtn\n6 set Monster.HP 1\n7 tap DicePan\n' > "$work/script"
  /usr/bin/time -f %M -o "$work/time" "$bin" --headless --screen 1080x1920 --seconds 20 \
    --data-dir "$work" --script "$work/script" > /dev/null 2>&1
  awk '{printf "%.1f", $1 / 1024}' "$work/time"
}

# Game seconds a core-second in the balance tool, on one core.
balance() {
  local bin=$1 work
  work=$(mktemp -d -p "$out")
  /usr/bin/time -f '%U %S' -o "$work/time" taskset -c "$2" "$bin" --balance 20 --seed 7 --csv "$work/csv" \
    > "$work/log" 2>&1
  awk 'NR == FNR {cpu = $1 + $2; next} /^simulated/ {printf "%.0f", $2 / cpu}' "$work/time" "$work/log"
}

row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }

# The long ones first, in the background, each on two cores of its own: the four climbs and
# the play screen at 1080 x 1920, then at 540 x 960 once those are done.
ncpu=$(nproc)
[ "$ncpu" -ge 12 ] || echo "lean_table: fewer than 12 cores: the parallel measures share cores" >&2
core() { echo "$(( ($1 * 2) % ncpu )),$(( ($1 * 2 + 1) % ncpu ))"; }
play() {  # WHICH BINARY SIZE PAIR
  SIZE=$3 RUNS=$runs SECONDS_MEASURED=$secs taskset -c "$(core "$4")" bench/idle_cpu.sh "$2" play \
    > "$out/play.$1.$3" 2>&1
}
i=0
for which in old new; do
  bin=$old; [ "$which" = new ] && bin=$new
  for size in 1080x1920 540x960; do
    TOWER_FLOORS=$floors TOWER_SIZE=$size taskset -c "$(core $i)" scripts/tower-run.sh "$bin" \
      > "$out/climb.$which.$size" 2>&1 &
    i=$((i + 1))
  done
done
( play old "$old" 1080x1920 4; play old "$old" 540x960 4 ) &
( play new "$new" 1080x1920 5; play new "$new" 540x960 5 ) &
wait
home
for which in old new; do
  bin=$old; [ "$which" = new ] && bin=$new
  for sound in on off; do
    SECONDS_MEASURED=$secs bench/idle_wakeups.sh "$bin" "$sound" > "$out/wake.$which.$sound" 2>&1
  done
  headless_peak "$bin" > "$out/peak.$which"
  balance "$bin" 0 > "$out/balance.$which"
done
bare=$(dirname "$new")/bench/bare_sdl_start
for which in old new; do
  bin=$old; [ "$which" = new ] && bin=$new
  RUNS=$((runs * 5)) bench/start_time.sh "$bin" "$bare" > "$out/start.$which" 2>&1 || true
done

echo "| measure | old | new |"
echo "|---|---|---|"
read -r _ tr tp tt < "$out/home.toppler"
field() { awk -v w="$1" -v s="$2" -v f="$3" '$1 == w && $2 == s {print $f}' "$out/home.games"; }
row "home screen, resident / private MB (toppler: $tr / $tp)" "$(field old 1 3) / $(field old 1 4)" "$(field new 1 3) / $(field new 1 4)"
row "home screen, threads (toppler: $tt)" "$(field old 1 5)" "$(field new 1 5)"
row "home screen, sound off, resident / private MB" "$(field old 0 3) / $(field old 0 4)" "$(field new 0 3) / $(field new 0 4)"
row "peak resident headless 1080 x 1920, MiB" "$(cat "$out/peak.old")" "$(cat "$out/peak.new")"
for sound in on off; do
  row "still screen wake-ups a second, sound $sound" \
    "$(awk '$1 == "all" {print $2}' "$out/wake.old.$sound")" "$(awk '$1 == "all" {print $2}' "$out/wake.new.$sound")"
done
row "balance tool, game seconds a core-second" "$(cat "$out/balance.old")" "$(cat "$out/balance.new")"
for size in 1080x1920 540x960; do
  line() { sed -n 's/^median of [0-9]*: toppler \([0-9.]*\) %, brimvault \([0-9.]*\) %.*/\1 \2/p' "$out/play.$1.$size"; }
  read -r to go <<< "$(line old)"; read -r tn gn <<< "$(line new)"
  row "play screen $size, % of a core (toppler, same run)" "$go ($to)" "$gn ($tn)"
done
for size in 1080x1920 540x960; do
  for what in "^frames:" "over 16.7" "peak resident"; do
    o=$(grep -m1 "$what" "$out/climb.old.$size" || true) n=$(grep -m1 "$what" "$out/climb.new.$size" || true)
    [ -n "$o$n" ] && row "climb of $floors floors at $size: $what" "${o:-—}" "${n:-—}"
  done
done
for which in old new; do
  echo
  echo "Start, $which (bench/start_time.sh):"
  cat "$out/start.$which"
done
