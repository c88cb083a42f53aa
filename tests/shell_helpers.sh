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

# One screenshot of window $wid's client area as raw RGB in $tmp, its size in $width and $height; then
# rgb_at X Y prints "R G B" of a client pixel.
shoot() {
  xwd -id "$wid" -silent >"$tmp/shot.xwd" 2>/dev/null &&
    convert "xwd:$tmp/shot.xwd" -depth 8 "rgb:$tmp/shot.rgb" 2>/dev/null &&
    read -r width height < <(identify -format '%w %h\n' "xwd:$tmp/shot.xwd" 2>/dev/null)
}
rgb_at() {
  od -An -tu1 -j $((($2 * width + $1) * 3)) -N 3 "$tmp/shot.rgb" 2>/dev/null | xargs
}

# Runs a command on a virtual X server of its own (1024 x 768) with VEXLORA_IN_XVFB set, at most $1 seconds.
under_xvfb() {
  local seconds=$1; shift
  # A random first display number keeps parallel runs from racing for the same one.
  VEXLORA_IN_XVFB=1 timeout "$seconds" xvfb-run -a -n $((100 + RANDOM % 800)) \
    -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
}

# Closes window $wid with Alt+F4 and waits at most 5 s for process $pid to end with exit code 0; clears $pid
# once it has ended. False with the reason in $why otherwise.
close_with_alt_f4() {
  local i rc
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || { why="could not activate the window"; return 1; }
  xdotool key --clearmodifiers alt+F4
  for ((i = 0; i < 50; i++)); do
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
