#!/usr/bin/env bash
# Another X client destroys a window of the program (XDestroyWindow, as `xdotool windowclose` does, or a window
# manager gone wrong). The main window destroyed: the program shuts down as for a close, within 5 s, with exit
# code 1 (it did not choose to end) and the one line "vexlora: the window was destroyed by another program",
# no Xlib error report, and no process of its own left. The message box's window destroyed: the box counts as
# closed, and the program goes on as before. Any other X error: one line naming the request, and the program
# goes on.
#   sdl_window_destroyed_test.sh PROGRAM TITLE X_ERROR_PROBE ROW...
# A ROW is what happens before the main window is destroyed: idle, run (the tiles move), minimised, box (the
# message box for a speed that is no number is up), closing (SIGTERM just before; the program may then end
# with 0, without the line); box-window (the box's window is destroyed instead, and the program then closed
# with Alt+F4); x-error (X_ERROR_PROBE makes requests the server refuses, also after windows of its own were
# destroyed by another client and by itself).
set -u
program=$1
title=$2
x_error_probe=$3
shift 3
for tool in Xvfb xdotool xwininfo openbox setsid; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
pid="" server="" wm=""
stop_all() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$wm" ] && kill -KILL "$wm" 2>/dev/null
  [ -n "$server" ] && kill -KILL "$server" 2>/dev/null
  wait 2>/dev/null
  pid="" server="" wm=""
}
trap 'stop_all; rm -rf "$tmp"' EXIT
status=0

source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"

# The toy's controls, in client coordinates.
reset=(47 24); go=(47 76); speed=(47 150)
destroyed_line="$(basename "$program"): the window was destroyed by another program"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
type_speed() {
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  type_over_speed_text "$1" "$wid"
}
shown() { wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$wid" ]; }
box_window() { box=$(xdotool search --name '^Error$' 2>/dev/null | head -n 1); [ -n "$box" ]; }
box_gone() { ! xwininfo -root -tree 2>/dev/null | grep -q ' "Error": '; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
running() { local before; before=$(cpu_ticks); sleep 0.5; [ $(($(cpu_ticks) - before)) -ge 5 ]; }
leftovers() { ps -e -o sid=,pid=,stat=,args= | awk -v s="$started" '$1 == s && $3 !~ /^Z/'; }
none_left() { [ -z "$(leftovers)" ]; }
at_goal() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Goal achieved!" ]; }
start_run() {
  # A large divisor: the tiles crawl and the goal is out of reach, the worker busy all the while.
  type_speed 1000000
  start_lasting_run
}

# Runs the probe for requests the server refuses: one line per kind of error, and it goes on.
x_error_row() {
  local out want
  out=$("$x_error_probe" 2>"$tmp/err") || { echo "FAIL (x-error): the probe ended with $?"; cat "$tmp/err"; return 1; }
  [ "$out" = "went on" ] || { echo "FAIL (x-error): the probe did not go on: $out"; return 1; }
  want="x_error_probe: the X server refused X_FreePixmap: BadPixmap (invalid Pixmap parameter)
x_error_probe: the X server refused X_MapWindow: BadWindow (invalid Window parameter)
x_error_probe: the X server refused X_UnmapWindow: BadWindow (invalid Window parameter)
x_error_probe: the X server refused X_DestroyWindow: BadWindow (invalid Window parameter)"
  if [ "$(cat "$tmp/err")" != "$want" ]; then
    echo "FAIL (x-error): wanted the lines"; echo "$want"; echo "got:"; cat "$tmp/err"; return 1
  fi
  echo "ok (x-error)"
}

run_row() {
  local phase=$1 allowed=1 rc line
  start_xvfb || { echo "FAIL ($phase): Xvfb did not start"; return 1; }
  start_window_manager || { echo "FAIL ($phase): openbox did not start"; return 1; }
  [ "$phase" = x-error ] && { x_error_row; return; }
  env -u WAYLAND_DISPLAY setsid "$program" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  started=$pid
  within 100 shown || { echo "FAIL ($phase): no window appeared"; return 1; }
  case $phase in
    run)
      start_run || { echo "FAIL ($phase): no run started"; return 1; }
      ;;
    minimised)
      timeout 5 xdotool windowminimize --sync "$wid" || { echo "FAIL ($phase): could not minimise"; return 1; }
      ;;
    box | box-window)
      type_speed abc
      click "${go[@]}"
      within 100 box_window || { echo "FAIL ($phase): no message box appeared"; return 1; }
      ;;
    closing)
      kill -TERM "$pid"
      allowed="0 1"
      ;;
  esac
  if [ "$phase" = box-window ]; then
    xdotool windowclose "$box"
    within 50 box_gone || { echo "FAIL ($phase): the box is still there"; return 1; }
    kill -0 "$pid" 2>/dev/null || { echo "FAIL ($phase): the program ended with the box"; cat "$tmp/err"; return 1; }
    # The main window takes clicks and keys again: a run starts; then a close ends the program as ever.
    start_run || { echo "FAIL ($phase): no run started after the box went"; return 1; }
    close_with_alt_f4 || { echo "FAIL ($phase): $why"; cat "$tmp/err"; return 1; }
    [ -s "$tmp/err" ] && { echo "FAIL ($phase): the program wrote:"; cat "$tmp/err"; return 1; }
    echo "ok ($phase): the program went on, and closed with exit code 0"
    return 0
  fi
  xdotool windowclose "$wid" 2>/dev/null
  # Only a hang is caught here: the usual shutdown takes a few hundred milliseconds.
  if ! within 50 ended "$pid"; then
    echo "FAIL ($phase): the program still runs 5 s after its window was destroyed"
    return 1
  fi
  wait "$pid"
  rc=$?
  pid=""
  line=$(cat "$tmp/err")
  if [[ " $allowed " != *" $rc "* ]]; then
    echo "FAIL ($phase): exit code $rc, allowed: $allowed"; cat "$tmp/err"; return 1
  elif [ "$rc" -eq 1 ] && [ "$line" != "$destroyed_line" ]; then
    echo "FAIL ($phase): wanted the one line '$destroyed_line', got:"; cat "$tmp/err"; return 1
  elif [ "$rc" -eq 0 ] && [ -n "$line" ]; then
    echo "FAIL ($phase): ended with 0 but wrote:"; cat "$tmp/err"; return 1
  elif ! within 10 none_left; then
    echo "FAIL ($phase): processes of the program are left:"; leftovers; return 1
  fi
  echo "ok ($phase): exit code $rc"
}

for row in "$@"; do
  run_row "$row" || status=1
  stop_all
done
exit $status
