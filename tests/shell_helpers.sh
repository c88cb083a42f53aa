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

# Starts openbox, its pid in $wm, and waits at most 10 s until it answers; false, with what openbox said and
# whether it still runs, when it did not. Its output goes to $tmp/openbox.log where the caller has a $tmp.
# An openbox that ended as it started is started again, twice at most: under heavy load one has now and then
# failed to open a display that other clients reached.
start_window_manager() {
  local log=/dev/null attempt
  [ -n "${tmp:-}" ] && [ -d "$tmp" ] && log=$tmp/openbox.log
  for attempt in 1 2 3; do
    openbox --sm-disable >"$log" 2>&1 &
    wm=$!
    within 100 wm_answers_or_ended
    if ended "$wm"; then
      echo "openbox ended as it started (attempt $attempt)"
      wait "$wm" 2>/dev/null
    else
      xdotool get_num_desktops >/dev/null 2>&1 && return 0
      echo "openbox runs but has not answered"
    fi
    [ -s "$log" ] && sed 's/^/openbox: /' "$log" | tail -n 5
    ended "$wm" || return 1
  done
  return 1
}
wm_answers_or_ended() { xdotool get_num_desktops >/dev/null 2>&1 || ended "$wm"; }

# Gives the test's processes a home, a runtime folder and a session of their own under $1, so that nothing of
# the machine's users or desktop reaches them, whatever is installed or running there:
# - no session bus: an address that nothing serves, so that libdbus (through SDL or Wine) does not autolaunch
#   one with dbus-launch, which dbus-x11 brings and which outlives the program; a test that wants a bus runs
#   under dbus-run-session, which brings one of its own;
# - no input method (SDL finds IBus through the home folder, fcitx through XMODIFIERS), no user settings of
#   openbox, fontconfig or the cursor theme, and no display but the ones the test starts.
own_session() {
  mkdir -p "$1/home" "$1/runtime" && chmod 700 "$1/runtime" || return 1
  export HOME=$1/home XDG_RUNTIME_DIR=$1/runtime
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache \
    XDG_STATE_HOME=$HOME/.local/state
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$1/no-session-bus
  unset XDG_CONFIG_DIRS XDG_DATA_DIRS XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
    WAYLAND_DISPLAY XMODIFIERS GTK_IM_MODULE QT_IM_MODULE IBUS_ADDRESS GTK_MODULES \
    XCURSOR_THEME XCURSOR_SIZE XCURSOR_PATH
  local v
  for v in $(compgen -e); do
    [[ $v == SDL_* ]] && unset "$v"
  done
  return 0
}

# Starts Xvfb on a display number it picks itself (so that any number of test runs on the machine can have one
# each), its pid in $server and DISPLAY set for it, with a session of the test's own (own_session); needs $tmp.
# Only clients given this run's cookie (XAUTHORITY) may connect.
# $1 is the screen's size, 1024x768 unless given; weston needs a larger one (see start_weston).
start_xvfb() {
  own_session "$tmp" || return 1
  rm -f "$tmp/display"
  : >"$tmp/xvfb.auth" && : >"$tmp/xauthority" || return 1
  # The server takes every cookie of its file, whatever display the entry names.
  local cookie
  cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
  xauth -q -f "$tmp/xvfb.auth" add :0 . "$cookie" || return 1
  Xvfb -displayfd 3 -auth "$tmp/xvfb.auth" -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$tmp/display" \
    >/dev/null 2>&1 &
  server=$!
  within 100 test -s "$tmp/display" || return 1
  export DISPLAY=":$(head -n 1 "$tmp/display")" XAUTHORITY=$tmp/xauthority
  xauth -q add "$DISPLAY" . "$cookie" || { echo "xauth could not add the cookie for $DISPLAY"; return 1; }
  # Up: a client with the cookie is let in.
  within 100 xwininfo -root >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY lets no client in"; return 1; }
}

# Starts weston as a Wayland desktop shown in a window of the X server in $DISPLAY (input given to that
# window reaches weston's clients), with its protocol log in $tmp/weston.log, where the windows' titles
# show. Sets $compositor (pid), $wayland (the socket's name), $weston_window (the X window) and a private
# XDG_RUNTIME_DIR; false, with the end of weston's log shown, when it did not come up within 10 s.
# The X server is start_xvfb's, which waits until it lets clients in (weston's X11 backend gives up on one
# it cannot reach), and its screen must be larger than weston's window (start_xvfb $weston_screen): weston's
# X11 backend learns where the pointer is only when it enters its window, so the pointer is taken out of it
# and back in, as a person's would be, before anyone clicks; on a screen of the window's size it is inside
# from the start and every click would land at weston's top-left corner.
weston_screen=1280x1024
start_weston() {
  export XDG_RUNTIME_DIR="$tmp/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  wayland="wayland-vexlora-$$"
  # Up: its window is on the screen (mapped, so that the pointer can enter it) and its socket is there.
  find_weston_window() {
    weston_window=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$weston_window" ] && [ -S "$XDG_RUNTIME_DIR/$wayland" ] &&
      xwininfo -id "$weston_window" 2>/dev/null | grep -q 'Map State: IsViewable'
  }
  up_or_gone() { find_weston_window || ended "$compositor"; }
  local attempt
  for attempt in 1 2 3; do
    # weston makes its X window before it listens: a socket left by a weston of the same script that was
    # killed would let the wait below end before the new one can be reached.
    rm -f "$XDG_RUNTIME_DIR/$wayland" "$XDG_RUNTIME_DIR/$wayland.lock"
    weston --backend=x11-backend.so --use-pixman --socket="$wayland" --width=1024 --height=768 --no-config \
      --idle-time=0 --logger-scopes=log,proto >"$tmp/weston.log" 2>&1 &
    compositor=$!
    within 100 up_or_gone
    if find_weston_window; then
      enter_weston_window
      return
    fi
    # Now and then weston's X11 backend gives up at once on a server that has just come up ("failed to
    # create compositor backend", nothing more in its log); a second start then works. Anything else fails.
    ended "$compositor" && grep -q "failed to create compositor backend" "$tmp/weston.log" || break
  done
  echo "weston did not come up; the end of its log:"
  tail -n 15 "$tmp/weston.log"
  return 1
}

# The pointer taken to the X screen's far corner, outside weston's window, then into the window's middle, so
# that weston sees it enter; false when the screen leaves no room beside the window.
enter_weston_window() {
  local x y w h sw sh
  read -r x y w h < <(xwininfo -id "$weston_window" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  read -r sw sh < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  if [ $((x + w)) -ge "$sw" ] && [ $((y + h)) -ge "$sh" ]; then
    echo "weston's window (${w}x$h at $x,$y) leaves no room on the ${sw}x$sh screen for the pointer to enter it"
    return 1
  fi
  xdotool mousemove $((sw - 1)) $((sh - 1)) mousemove --window "$weston_window" $((w / 2)) $((h / 2))
}

# True once the process $1 has ended (a zombie counts as ended).
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# One screenshot of window $1 as raw RGB in $tmp, its size in $width and $height; then rgb_at X Y prints
# "R G B" of the pixel (ox + X, oy + Y) of it (ox and oy are 0 unless a test moves them).
ox=0
oy=0
shoot() {
  xwd -id "$1" -silent >"$tmp/shot.xwd" 2>/dev/null &&
    convert "xwd:$tmp/shot.xwd" -depth 8 "rgb:$tmp/shot.rgb" 2>/dev/null &&
    read -r width height < <(identify -format '%w %h\n' "xwd:$tmp/shot.xwd" 2>/dev/null)
}
rgb_at() { od -An -tu1 -j $((((oy + $2) * width + ox + $1) * 3)) -N 3 "$tmp/shot.rgb" 2>/dev/null | xargs; }

# Runs a command on a virtual X server of its own (1024 x 768), in a session of its own, with VEXLORA_IN_XVFB
# set, at most $1 seconds; the server and the scratch folder go when it ends.
under_xvfb() {
  local seconds=$1; shift
  (
    tmp=$(mktemp -d) || exit 1
    server=""
    trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
    start_xvfb || { echo "Xvfb did not start"; exit 1; }
    VEXLORA_IN_XVFB=1 timeout "$seconds" "$@"
  )
}

# Closes window $wid with Alt+F4 and waits at most $1 tenths of a second (5 s unless given) for process $pid to
# end with exit code 0; clears $pid once it has ended. False with the reason in $why otherwise.
close_with_alt_f4() {
  local i rc tenths=${1:-50}
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || { why="could not activate the window"; return 1; }
  xdotool key --clearmodifiers alt+F4
  for ((i = 0; i < tenths; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { why="it did not exit after Alt+F4"; return 1; }
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -eq 0 ] || { why="it exited with $rc"; return 1; }
}

# For a test that drives one program under a window manager: a scratch folder $tmp, and at exit the program
# ($pid, once started) and the window manager ($wm) ended and the folder removed.
begin_window_test() {
  tmp=$(mktemp -d)
  pid=""
  wm=""
  trap end_window_test EXIT
}
end_window_test() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$tmp"
}
