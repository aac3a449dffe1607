#!/usr/bin/env bash
# The game in a real window on the X server of a 1366 x 768 laptop, bare or with a window
# manager: the window opens fitting the screen, with its icon; F11 covers the whole screen and
# the drawing follows; F11 again puts the window back, and that size is what is remembered; a
# remembered size too big for this screen is shrunk to fit; full screen is kept between runs
# and the settings switch it. With a window manager, a second
# window taking the focus pauses the game, and giving it back resumes it.
# Arguments: BRIMVAULT APP_ID [WINDOW_MANAGER]
set -euo pipefail
game=$1 app_id=$2 wm=${3:-}
work=$(mktemp -d)
wm_pid=
# shellcheck source=tests/window/displays.sh
source "$(dirname "$0")/displays.sh"
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
  stop_displays
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb 1366x768
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The display libraries SDL loads for a window (D-Bus, GL drivers it unloads again) keep
# small allocations to the end, which the leak checker of a sanitizer build would report as
# ours; the headless tests keep that check for the game's own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
if [ -n "$wm" ]; then
  "$wm" > /dev/null 2>&1 &
  wm_pid=$!
  # Up once it names itself on the root window, as the game looks for.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "$wm did not start"
fi

# Prints "W H X Y" of the game's window, or nothing while there is none.
geometry() {
  xwininfo -name Brimvault 2> /dev/null |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
         END {if (w) print w, h, x, y}'
}
wait_for() {  # wait_for FILE: the game writes it when it has got there
  for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "the game did not get to $(basename "$1") ($(tail -3 "$work/err" 2> /dev/null))"
}
fits() {  # fits W H X Y
  [ "$1" -le 1366 ] && [ "$2" -le 768 ] && [ "$3" -ge 0 ] && [ "$4" -ge 0 ] &&
    [ $(($3 + $1)) -le 1366 ] && [ $(($4 + $2)) -le 768 ]
}

cat > "$work/script.txt" << SCRIPT
2 screenshot $work/windowed.png
3 key f11
5 screenshot $work/full.png
8 key f11
9 screenshot $work/back.png
11 quit
SCRIPT
"$game" --data-dir "$work/user" --script "$work/script.txt" > /dev/null 2> "$work/err" &
game_pid=$!

wait_for "$work/windowed.png"
read -r w h x y <<< "$(geometry)"
fits "$w" "$h" "$x" "$y" || fail "the window ($w x $h at $x,$y) does not fit on 1366 x 768"
[ "$h" -gt 500 ] || fail "the window is only $h pixels high"
xprop -name Brimvault WM_CLASS | grep -q "\"$app_id\"" || fail "the window's class does not name the desktop entry"
xprop -name Brimvault -notype -f _NET_WM_ICON 32c _NET_WM_ICON | grep -q '_NET_WM_ICON = [1-9][0-9]*, [1-9]' || fail "the window has no icon"

wait_for "$work/full.png"
[ "$(geometry)" = "1366 768 0 0" ] || fail "full screen is a window of $(geometry)"
full=$(od -An -tu1 -j16 -N8 "$work/full.png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
[ "$full" = "1366 768" ] || fail "full screen draws $full pixels"

wait_for "$work/back.png"
[ "$(geometry)" = "$w $h $x $y" ] || fail "back from full screen, the window is $(geometry), not $w $h $x $y"
wait "$game_pid" || fail "the game exited $? ($(tail -3 "$work/err"))"
grep -q "\"width\":$w,\"height\":$h\|\"height\":$h,\"width\":$w" "$work/user/data/window.json" ||
  fail "remembered $(cat "$work/user/data/window.json"), not the window's $w x $h"

# A size remembered from a bigger display.
echo '{"width": 1200, "height": 2000}' > "$work/user/data/window.json"
printf '2 screenshot %s/big.png\n3 quit\n' "$work" > "$work/script.txt"
"$game" --data-dir "$work/user" --script "$work/script.txt" > /dev/null 2> "$work/err" &
game_pid=$!
wait_for "$work/big.png"
read -r w h x y <<< "$(geometry)"
fits "$w" "$h" "$x" "$y" || fail "the remembered size opened as $w x $h at $x,$y"
wait "$game_pid" || fail "the game exited $? ($(tail -3 "$work/err"))"
# Full screen is kept: left on with F11, the next start covers the screen at once; the
# settings' switch shows it, and turns it off there and then.
printf '2 key f11\n3 screenshot %s/f11.png\n4 quit\n' "$work" > "$work/script.txt"
"$game" --data-dir "$work/user" --script "$work/script.txt" > /dev/null 2> "$work/err" &
game_pid=$!
wait_for "$work/f11.png"
wait "$game_pid" || fail "the game exited $? ($(tail -3 "$work/err"))"
grep -q '"fullscreen": true' "$work/user/data/settings.json" || fail "F11 was not kept: $(cat "$work/user/data/settings.json")"
printf '2 screenshot %s/again.png\n2.5 tap SettingsBtn\n3.5 tap FullscreenRow\n4.5 screenshot %s/panel.png\n5 quit\n' \
  "$work" "$work" > "$work/script.txt"
"$game" --data-dir "$work/user" --script "$work/script.txt" > /dev/null 2> "$work/err" &
game_pid=$!
wait_for "$work/again.png"
[ "$(geometry)" = "1366 768 0 0" ] || fail "kept full screen opened as a window of $(geometry)"
wait_for "$work/panel.png"
[ "$(geometry)" != "1366 768 0 0" ] || fail "the settings' switch left the window covering the screen"
wait "$game_pid" || fail "the game exited $? ($(tail -3 "$work/err"))"
grep -q '"fullscreen": false' "$work/user/data/settings.json" || fail "the switch was not kept: $(cat "$work/user/data/settings.json")"

if [ -n "$wm" ]; then
  printf '2 screenshot %s/first.png\n' "$work" > "$work/script.txt"
  # Long enough for the second copy to open over it on a slow machine.
  "$game" --data-dir "$work/user" --seconds 8 --script "$work/script.txt" > /dev/null 2> "$work/err" &
  game_pid=$!
  wait_for "$work/first.png"
  # Another copy on its own user folder opens over it and takes the focus, then quits.
  "$game" --data-dir "$work/other" --seconds 1.5 > /dev/null 2>&1 || fail "the second window exited $?"
  wait "$game_pid" || fail "the game exited $? ($(tail -3 "$work/err"))"
  grep -A100 'in the background: paused and muted' "$work/err" | grep -q 'back in front: running' ||
    fail "losing and regaining the focus did not pause and resume the game"
fi
echo "${wm:-bare X server}: fits, icon, full screen and back, kept and switched in the settings"
