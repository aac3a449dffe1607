#!/usr/bin/env bash
# What a player hears, measured: the game plays a scripted session in a window on a fresh
# Xvfb, its mix recorded through SDL's disk audio driver (the mixer's own mono 44.1 kHz
# 16-bit output, before any device), and each moment of the session is measured:
#
#   moment        what sounds
#   home          the music alone, on the home screen
#   gold-volley   a roll of three gold dice stopped: their flying dice and hits
#   floor-clear   the monster's death and the floor-cleared popup
#   interstitial  the interstitial ad after the next-floor button
#   rolling       floor 2's dice tumbling: the rattle over the music
#   back-key      the back key on the play screen, going home
#   game-over     the game-over popup after the last roll fell short
#   boss-floor    floor 10 fading in and its first roll (a second run)
#   long-tumble   dice tumbling for ten seconds and more (a third run)
#   big-volley    seventeen dice of one gold roll (a fourth run)
#   whole-session everything of the first run
#
# and for each: integrated loudness (LUFS) and true peak (dBTP, 4x oversampled) from
# ffmpeg's ebur128 filter, and the number of samples at full scale (|s| >= 32767).
#
#   bench/sound_mix.sh [build/release/brimvault]
#
# Environment: BRIMVAULT_ARGS (more flags for the game, e.g. --assets DIR to measure
# another tree's sounds), KEEP (a folder to keep the recordings and logs in).
# Installs what it needs (Xvfb, ffmpeg, sox, sqlite3) through scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ffmpeg sox sqlite3 xvfb
game=$(realpath "${1:-build/release/brimvault}")
[ -x "$game" ] || { echo "no game at $game (cmake --build --preset release)" >&2; exit 1; }

work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -z "${KEEP:-}" ] && rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_RENDER_DRIVER=software

# play NAME SEED [KEY=VALUE...]: plays $work/NAME.script in a window, its sound going to
# $work/NAME.wav; the saved keys, if any, are written before the run (as the gallery does).
play() {
    local name=$1 seed=$2
    shift 2
    local user=$work/user-$name
    rm -rf "$user"
    "$game" --headless --seconds 0.1 --data-dir "$user" >/dev/null 2>&1
    if [ $# -gt 0 ]; then
        local kv sql=""
        for kv in "$@"; do sql+="INSERT OR REPLACE INTO prefs(key, value) VALUES ('${kv%%=*}', ${kv#*=});"; done
        sqlite3 "$user/data/brimvault.db" "$sql"
    fi
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
        "$game" --screen 540x960 --seed "$seed" --data-dir "$user" --script "$work/$name.script" \
        ${BRIMVAULT_ARGS:-} >"$work/$name.log" 2>&1 ||
        { echo "sound_mix: the $name run failed; its log:" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
    grep -q "audio mixer" "$work/$name.log" ||
        { echo "sound_mix: the $name run had no mixer open; its log:" >&2; head -5 "$work/$name.log" >&2; exit 1; }
    if grep -q "in the background" "$work/$name.log"; then
        echo "sound_mix: the $name run lost its window's focus and paused: not a measure" >&2
        exit 1
    fi
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/$name.raw" "$work/$name.wav"
}

# Floor 1 with gold dice: with this seed the first volley fells the monster; the next-floor
# button brings the run's first interstitial; on floor 2 the back key goes home; played again,
# floor 2's one roll left falls short (the monster made hardy for it) and the game-over popup
# opens.
cat >"$work/session.script" <<'SCRIPT'
3 tap PlayBtn
5.5 tap DicePan
13 tap NextFloorBtn
17.5 tap AdClose
21 key back
24 tap PlayBtn
27 set GameLayer.RemainRollCount 1
27 set Monster.HP 100000
27.5 tap DicePan
36 quit
SCRIPT
# Floor 10, a boss floor, fading in and rolling.
cat >"$work/boss.script" <<'SCRIPT'
3 tap PlayBtn
7 quit
SCRIPT

# Floor 30 with gold dice: with this seed the first volley throws seventeen dice, and the
# monster outlives them all.
cat >"$work/volley.script" <<'SCRIPT'
3 tap PlayBtn
5.5 tap DicePan
10 quit
SCRIPT
# Floor 1's dice left tumbling for twelve seconds.
cat >"$work/tumble.script" <<'SCRIPT'
3 tap PlayBtn
17 quit
SCRIPT

play session 8 TripleDice=5 CurDiceType=2
play boss 4 Floor=10
play tumble 4
play volley 40 Floor=30 TripleDice=5 CurDiceType=2

# measure NAME WAV FROM SECONDS: one row of the table.
measure() {
    local name=$1 wav=$2 from=$3 length=$4 summary lufs peak clipped
    summary=$(ffmpeg -hide_banner -nostats -ss "$from" -t "$length" -i "$wav" \
        -af ebur128=peak=true -f null - 2>&1 | sed -n '/Summary:/,$p')
    lufs=$(awk '/I:/ {print $2; exit}' <<<"$summary")
    peak=$(awk '/Peak:/ {print $2; exit}' <<<"$summary")
    clipped=$(sox "$wav" -t raw -e signed -b 16 - trim "$from" "$length" 2>/dev/null |
        od -An -v -t d2 -w2 | awk '$1 >= 32767 || $1 <= -32767 {n++} END {print n + 0}')
    printf '%-14s %7s s %5s s %9s %9s %9s\n' "$name" "$from" "$length" "$lufs" "$peak" "$clipped"
}

# The moments, in seconds of each recording (it starts when the mixer opens, a little
# before the script's clock).
printf '%-14s %9s %7s %9s %9s %9s\n' moment from length LUFS dBTP full-scale
measure home "$work/session.wav" 1.5 1.5
measure gold-volley "$work/session.wav" 5.5 3.5
measure floor-clear "$work/session.wav" 9.8 3
measure interstitial "$work/session.wav" 13.5 4
measure rolling "$work/session.wav" 18.5 2.4
measure back-key "$work/session.wav" 20.8 1.5
measure game-over "$work/session.wav" 31.3 3
measure boss-floor "$work/boss.wav" 4 3
measure big-volley "$work/volley.wav" 5.5 4
measure long-tumble "$work/tumble.wav" 14 2.5
measure whole-session "$work/session.wav" 0 36
