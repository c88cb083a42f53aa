# Shell helpers shared by the tests that drive a real X server; sourced, not run.

# Polls a command until it succeeds, at most $1 tenths of a second.
within() {
  local tenths=$1 i; shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts openbox, its pid in $wm, and waits at most 10 s until it answers; false when it did not.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  within 100 xdotool get_num_desktops >/dev/null 2>&1
}

# Starts Xvfb on a display number it picks itself, its pid in $server and DISPLAY set for it; needs $tmp.
start_xvfb() {
  rm -f "$tmp/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  server=$!
  within 100 test -s "$tmp/display" || return 1
  export DISPLAY=":$(head -n 1 "$tmp/display")"
}

# Starts weston as a Wayland desktop shown in a window of the X server in $DISPLAY (input given to that
# window reaches weston's clients), with its protocol log in $tmp/weston.log, where the windows' titles
# show. Sets $compositor (pid), $wayland (the socket's name), $weston_window (the X window) and a private
# XDG_RUNTIME_DIR; false when it did not come up within 10 s.
start_weston() {
  export XDG_RUNTIME_DIR="$tmp/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  wayland="wayland-vexlora-$$"
  weston --backend=x11-backend.so --use-pixman --socket="$wayland" --width=1024 --height=768 --no-config \
    --idle-time=0 --logger-scopes=log,proto >"$tmp/weston.log" 2>&1 &
  compositor=$!
  find_weston_window() {
    weston_window=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$weston_window" ] && [ -S "$XDG_RUNTIME_DIR/$wayland" ]
  }
  within 100 find_weston_window
}

# True once the process $1 has ended (a zombie counts as ended).
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
