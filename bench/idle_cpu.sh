#!/usr/bin/env bash
# The CPU a window costs, beside Debian's toppler in the same X session: a fresh Xvfb,
# toppler at its title screen, left alone; then the game in a window (540 x 960 unless SIZE
# says otherwise) on its home screen, with the shop open, or on the play screen of a new
# player's floor 1 with the dice tumbling (the hint over them, the monster wobbling), left
# alone. Each process's own CPU time (utime + stime from /proc/PID/stat) over
# SECONDS_MEASURED, after a settling time, as per cent of one core. Both games pause when their
# window loses the focus, which the newest window takes: so toppler is measured before the
# game opens over it, and the game after. Three runs by default, then the median of each.
#
#   bench/idle_cpu.sh build/release/brimvault [home|shop|play]
#
# Environment: SECONDS_MEASURED (60), RUNS (3), SIZE (540x960), SDL_RENDER_DRIVER (software;
# "auto" leaves it unset for both programs), BRIMVAULT_ARGS (more flags for the game, e.g.
# --assets DIR). Needs the Debian packages xvfb and toppler (for measuring only; no test uses
# them).
set -euo pipefail
game=$1 screen=${2:-home}
secs=${SECONDS_MEASURED:-60} runs=${RUNS:-3} driver=${SDL_RENDER_DRIVER:-software} size=${SIZE:-540x960}
case "$screen" in home | shop | play) ;; *) echo "screen: home, shop or play" >&2; exit 2 ;; esac
# A screen that holds the whole window.
xscreen=$(awk -F x '{printf "%dx%d", ($1 > 1280 ? $1 : 1280), ($2 > 1024 ? $2 : 1024)}' <<< "$size")
command -v Xvfb > /dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
[ -x /usr/games/toppler ] || { echo "needs toppler (apt-get install toppler)" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { echo "scale=1; ($2 - $1) * 100 / ($(getconf CLK_TCK) * $secs)" | bc; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

tops=() games=()
for run in $(seq "$runs"); do
  work=$(mktemp -d)
  pids=()
  cleanup() {
    kill "${pids[@]}" 2> /dev/null || true
    sleep 0.5
    kill -9 "${pids[@]}" 2> /dev/null || true
    rm -rf "$work"
  }
  trap cleanup EXIT
  Xvfb -displayfd 3 -screen 0 "${xscreen}x24" -nolisten tcp 3> "$work/display" 2> /dev/null &
  xvfb=$!
  disown
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy
  if [ "$driver" = auto ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$driver; fi
  script=()
  case "$screen" in
    shop) echo "4 tap ShopBtn" > "$work/script.txt" ;;
    # The dice start tumbling once the play screen has faded in, and tumble until stopped.
    play) echo "3 tap PlayBtn" > "$work/script.txt" ;;
  esac
  [ "$screen" = home ] || script=(--script "$work/script.txt")
  HOME=$work /usr/games/toppler -s > /dev/null 2>&1 &
  top=$!
  disown
  pids=("$top" "$xvfb")
  sleep 10
  [ -e "/proc/$top/stat" ] || { echo "toppler did not keep running" >&2; exit 1; }
  t0=$(ticks $top)
  sleep "$secs"
  t1=$(ticks $top)
  # shellcheck disable=SC2086
  "$game" --data-dir "$work/user" --screen "$size" "${script[@]}" ${BRIMVAULT_ARGS:-} > "$work/game.log" 2>&1 &
  bv=$!
  disown
  pids=("$bv" "$top" "$xvfb")
  sleep 10
  [ -e "/proc/$bv/stat" ] || { echo "the game did not keep running; it said:" >&2; cat "$work/game.log" >&2; exit 1; }
  b0=$(ticks $bv)
  sleep "$secs"
  b1=$(ticks $bv)
  if grep -q "paused" "$work/game.log"; then echo "the game paused (no focus?): not a measure" >&2; exit 1; fi
  t=$(percent "$t0" "$t1") b=$(percent "$b0" "$b1")
  echo "run $run: toppler $t %, brimvault $b % of one core"
  tops+=("$t") games+=("$b")
  cleanup
  trap - EXIT
done
echo "median of $runs: toppler $(median "${tops[@]}") %, brimvault $(median "${games[@]}") % ($screen screen at $size, renderer $driver)"
