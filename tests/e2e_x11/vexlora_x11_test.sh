#!/usr/bin/env bash
# The real program on a virtual X server with a small window manager, driven from outside as a person would:
# the first picture, Go, Visible unticked, the goal, a speed that is no number and its message box, closing
# the window while that box is up, and the terminal it was started from closing. The program has a session
# bus, as on a desktop, and leaves no process behind.
#   vexlora_x11_test.sh PROGRAM NET_CLOSE_WINDOW [OUTDIR]   OUTDIR receives screenshot.png, the window as a
#                                                           user sees it
set -u
program=$1
net_close=$2
outdir=${3:-}

source "$(dirname "$0")/../shell_helpers.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  # As on a desktop, the program finds a session bus: one of the test's own, ended with it.
  under_xvfb 120 dbus-run-session -- "$0" "$@"
  exit
fi

begin_window_test
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }

source "$(dirname "$0")/../vexlora_picture.sh"

start_window_manager || fail "openbox did not start"

# In a session of its own, so that every process it might start can be found afterwards.
setsid "$program" >"$tmp/out" 2>&1 &
pid=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window titled ' Vexlora' appeared"
title() { xdotool getwindowname "$wid" 2>/dev/null; }
[ "$(title)" = " Vexlora" ] || fail "title is '$(title)'"
# The class a desktop entry's StartupWMClass matches.
class=$(xprop -id "$wid" WM_CLASS 2>/dev/null)
[ "$class" = 'WM_CLASS(STRING) = "vexlora", "vexlora"' ] || fail "window class: $class"

picture_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  [ "$width" -eq 444 ] || { last="client width $width"; return 1; }
  background_ok && cells_ok
}
last="no screenshot"
within 50 picture_ok || fail "first picture: $last"

# The window as a user sees it, with the window manager's frame, for the README.
if [ -n "$outdir" ]; then
  # xwininfo's absolute position of the client window (xdotool's counts the frame's offset twice).
  X=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { print $4 }')
  Y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ { print $4 }')
  WIDTH=444; HEIGHT=325
  read -r fl fr ft fb < <(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g')
  import -window root -crop "$((WIDTH + ${fl:-0} + ${fr:-0}))x$((HEIGHT + ${ft:-0} + ${fb:-0}))+$((X - ${fl:-0}))+$((Y - ${ft:-0}))" \
    +repage "$outdir/screenshot.png" 2>/dev/null || fail "could not save the screenshot"
fi

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
go=(47 76); visible=(20 122); speed=(47 150)

# Go; minimised and restored by the window manager during the run, the window shows its frame again.
click "${go[@]}"
timeout 5 xdotool windowminimize --sync "$wid" || fail "could not minimise the window"
timeout 5 xdotool windowactivate --sync "$wid" || fail "could not restore the window"
restored_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  background_ok 'slack-*'  # a moving tile may cover the slack
}
within 50 restored_ok || fail "picture after restoring: $last"

# Visible unticked: the run goes on undrawn until the goal, which ends it by itself.
click "${visible[@]}"
run_to_goal || fail "no run reached the goal (title '$(title)')"

# A speed that is no number: the click on Go changes nothing and a message box says so, in a window of its
# own above the main window, which it disables: a click on Reset meanwhile is lost, then and later.
error_box_for abc || fail "$last"
above() {  # the box comes after the main window in the window manager's stacking order, bottom to top
  local w i=0 at_main=-1 at_box=-1
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq "$wid" ] && at_main=$i
    [ $((w)) -eq "$box" ] && at_box=$i
    i=$((i + 1))
  done
  [ "$at_main" -ge 0 ] && [ "$at_box" -gt "$at_main" ]
}
within 50 above || fail "the box is not above the main window"
[ -z "$(ps -o pid= --ppid "$pid")" ] || fail "the program started a process for its box"
click 47 24  # Reset, under the box
[ "$(title)" = "Goal achieved!" ] || fail "a click on Reset reached the window under its box"
xdotool key --clearmodifiers Return
within 50 box_gone || fail "the message box did not go away on Return"
sleep 0.3
[ "$(title)" = "Goal achieved!" ] || fail "the title changed to '$(title)' after a speed that is no number"

# The window manager's close of the main window while the box is up (as a taskbar asks for it; no key
# reaches the disabled window) ends the box and the program, with exit code 0 and no process left behind.
click "${go[@]}"
within 100 find_box || fail "no message box appeared for the second click on Go"
"$net_close" "$wid"
exited() { ! kill -0 "$pid" 2>/dev/null; }
within 50 exited || fail "the program did not exit after its window was closed under the box"
wait "$pid"
rc=$?
sid=$pid
pid=""
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
[ -z "$(pgrep -s "$sid")" ] || fail "processes left behind: $(pgrep -s "$sid" | xargs)"
within 50 box_gone || fail "the message box outlived the program"

# Started from a terminal that then closes (its window closed, a logout): SIGHUP ends the program through its
# shutdown, as SIGTERM does, with exit code 0. Started with nohup, it outlives the terminal.
# on_terminal_that_closes [nohup]: the line on_a_terminal.py ends with.
on_terminal_that_closes() {
  rm -f "$tmp/terminal"
  mkfifo "$tmp/terminal"
  python3 "$(dirname "$0")/on_a_terminal.py" "$program" "$@" <"$tmp/terminal" >"$tmp/terminal.end" 2>&1 &
  local terminal=$!
  exec 4>"$tmp/terminal"
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
  exec 4>&-  # the terminal closes
  wait "$terminal"
  [ -n "$wid" ] || fail "no window titled ' Vexlora' appeared for the program started from a terminal"
  cat "$tmp/terminal.end"
}
ended=$(on_terminal_that_closes)
[ "$ended" = "exit 0" ] || fail "when its terminal closed, the program ended with '$ended' instead of exit 0"
ended=$(on_terminal_that_closes nohup)
[ "$ended" = "outlived, exit 0" ] || fail "started with nohup, the program did not outlive its terminal: '$ended'"
echo "PASS"
