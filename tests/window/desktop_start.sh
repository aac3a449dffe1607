#!/usr/bin/env bash
# How the windowed game starts on a desktop, an X server or a Wayland compositor without a GPU:
# without a display it ends at once in one line; it draws, in software on X and with the GL
# driver on Wayland, where SDL has no software renderer for a window; a second copy turned
# away from the user folder also shows why in a message box, which waits until it is closed,
# and from a terminal only prints the line.
# Arguments: BRIMVAULT x11|wayland
set -euo pipefail
game=$1 desktop=$2
work=$(mktemp -d)
first= second=
# shellcheck source=tests/window/displays.sh
source "$(dirname "$0")/displays.sh"
cleanup() {
  for pid in $first $second; do kill "$pid" 2> /dev/null || true; done
  stop_displays
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
# The display libraries keep small allocations to the end (see laptop_screen.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

start_xvfb 1280x1024
if [ "$desktop" = wayland ]; then
  start_weston 720x1000
  # A Wayland desktop with Xwayland for X clients; SDL takes X first unless told.
  shown=(env SDL_VIDEODRIVER=wayland DISPLAY="$xwayland_display")
  box_display=$xwayland_display renderer=opengl
  unreachable=(env -u DISPLAY WAYLAND_DISPLAY=bv-nowhere) unreachable_line="cannot reach WAYLAND_DISPLAY=bv-nowhere"
else
  shown=(env SDL_VIDEODRIVER=x11)
  box_display=$DISPLAY renderer=software
  free=$(($(cat "$work/xvfb.display") + 50))
  while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
  unreachable=(env DISPLAY=:$free) unreachable_line="cannot reach DISPLAY=:$free"
  # Neither variable set: the same on every desktop, so tested here only.
  rc=0
  env -u DISPLAY timeout 20 "$game" --data-dir "$work/none" > /dev/null 2> "$work/none.err" || rc=$?
  [ "$rc" = 1 ] || fail "without a display the game exited $rc ($(tail -3 "$work/none.err"))"
  none="neither DISPLAY nor WAYLAND_DISPLAY is set"
  [ "$(cat "$work/none.err")" = "brimvault: no display to open the window on: $none (--headless runs without one)" ] ||
    fail "without a display the game said: $(cat "$work/none.err")"
fi

# A display named but not there.
rc=0
"${unreachable[@]}" timeout 20 "$game" --data-dir "$work/none" > /dev/null 2> "$work/unreachable.err" || rc=$?
[ "$rc" = 1 ] || fail "on a display that is not there the game exited $rc ($(tail -3 "$work/unreachable.err"))"
grep -qFx "brimvault: no display to open the window on: $unreachable_line (--headless runs without one)" "$work/unreachable.err" ||
  fail "on a display that is not there the game said: $(cat "$work/unreachable.err")"

# The window, drawn, on a desktop whose GTK settings turn animations off: the game follows it.
printf '1.5 screenshot %s/shown.png\n2 quit\n' "$work" > "$work/shown.txt"
mkdir -p "$work/config/gtk-3.0"
printf '[Settings]\ngtk-enable-animations=false\n' > "$work/config/gtk-3.0/settings.ini"
rc=0
"${shown[@]}" XDG_CONFIG_HOME="$work/config" timeout 60 "$game" --data-dir "$work/shown" --script "$work/shown.txt" \
  > /dev/null 2> "$work/shown.err" || rc=$?
[ "$rc" = 0 ] || fail "the windowed game exited $rc ($(tail -3 "$work/shown.err"))"
grep -q "video driver $desktop, renderer $renderer" "$work/shown.err" ||
  fail "not the $renderer renderer on $desktop: $(grep -e 'video driver' -e renderer "$work/shown.err")"
[ -s "$work/shown.png" ] || fail "the window drew nothing to take a screenshot of"
grep -q "reduced motion" "$work/shown.err" || fail "the window did not follow the desktop's wish for reduced motion"

# A second copy on the user folder of one already playing, started as from the desktop's menu
# (its standard error to a file, no terminal): the line, then a box that stays until closed.
printf '0.5 screenshot %s/first.png\n' "$work" > "$work/first.txt"
"${shown[@]}" "$game" --seconds 120 --data-dir "$work/user" --script "$work/first.txt" > /dev/null 2> "$work/first.err" &
first=$!
for _ in $(seq 300); do [ -s "$work/first.png" ] && break; sleep 0.1; done
[ -s "$work/first.png" ] || fail "the first copy did not start ($(tail -3 "$work/first.err"))"
line="brimvault: another copy of brimvault is already using the user folder $work/user"
"${shown[@]}" "$game" --data-dir "$work/user" > /dev/null 2> "$work/second.err" &
second=$!
message_box() {  # the id of the dialog called Brimvault, or nothing
  local id
  for id in $(DISPLAY=$box_display xwininfo -root -tree 2> /dev/null | awk '$2 == "\"Brimvault\":" {print $1}'); do
    if DISPLAY=$box_display xprop -id "$id" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
      echo "$id"
    fi
  done
}
box=
for _ in $(seq 200); do
  box=$(message_box)
  [ -n "$box" ] && break
  if ! kill -0 "$second" 2> /dev/null; then
    rc=0
    wait "$second" || rc=$?
    fail "the second copy exited $rc without a box ($(tail -3 "$work/second.err"))"
  fi
  sleep 0.1
done
[ -n "$box" ] || fail "no message box came up"
grep -qFx "$line" "$work/second.err" || fail "the second copy's standard error: $(cat "$work/second.err")"
sleep 0.5
kill -0 "$second" 2> /dev/null || fail "the second copy did not wait for the box to be closed"
# Enter presses the box's one button.
DISPLAY=$box_display xdotool windowfocus "$box" key Return
for _ in $(seq 100); do kill -0 "$second" 2> /dev/null || break; sleep 0.1; done
kill -0 "$second" 2> /dev/null && fail "closing the box did not end the second copy"
rc=0
wait "$second" || rc=$?
[ "$rc" = 4 ] || fail "the second copy exited $rc after its box"

# The same from a terminal: the line there, and no box to wait on.
rc=0
from_terminal=$(printf '%q ' "${shown[@]}" timeout 20 "$game" --data-dir "$work/user")
script -qec "$from_terminal" /dev/null > "$work/terminal.out" 2>&1 || rc=$?
[ "$rc" = 4 ] || fail "from a terminal the second copy exited $rc ($(tail -3 "$work/terminal.out"))"
grep -qF "$line" "$work/terminal.out" || fail "from a terminal the second copy said: $(cat "$work/terminal.out")"
echo "$desktop: no display ends at once, the $renderer renderer draws and follows the desktop's reduced motion, a second copy shows its box"
