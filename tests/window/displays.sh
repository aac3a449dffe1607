# The displays the window tests play on, each started afresh for one test. Sourced; the caller
# sets $work (a scratch folder) and fail(), and calls stop_displays when it ends.
#   start_xvfb WxH      an X server of that size; exports DISPLAY
#   start_weston WxH    a Wayland compositor in a window of that size on the X server started
#                       before (weston's X11 backend, drawing with pixman, as on a machine
#                       without a GPU), with Xwayland for X clients; exports WAYLAND_DISPLAY and
#                       XDG_RUNTIME_DIR, and sets xwayland_display (":N", started on first use)
_display_pids=()

stop_displays() {
  local pid
  for pid in "${_display_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${_display_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  _display_pids=()
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$work/xvfb.display" 2> /dev/null &
  _display_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.1; done
  [ -s "$work/xvfb.display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/xvfb.display")
}

start_weston() {
  [ -n "${DISPLAY:-}" ] || fail "start_weston needs the X server of start_xvfb"
  # Its own runtime folder: the socket and the lock stay out of everyone else's way.
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --use-pixman --width="${1%x*}" --height="${1#*x}" --socket=bv-weston \
    --idle-time=0 --xwayland > "$work/weston.log" 2>&1 &
  _display_pids+=($!)
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/bv-weston" ] && grep -q 'xserver listening on display' "$work/weston.log" && break
    sleep 0.1
  done
  [ -S "$XDG_RUNTIME_DIR/bv-weston" ] || fail "weston did not start: $(tail -3 "$work/weston.log")"
  export WAYLAND_DISPLAY=bv-weston
  xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
  [ -n "$xwayland_display" ] || fail "weston has no Xwayland: $(tail -3 "$work/weston.log")"
}
