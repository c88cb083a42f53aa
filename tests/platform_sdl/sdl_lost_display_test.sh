#!/usr/bin/env bash
# When the display server goes away under the program (a logout, a crashed server, a dropped remote desktop),
# the program must end within 1 s with exit code 1 and the one line "vexlora: lost the connection to the display",
# whatever it is doing, and leave no process of its own behind (a message box's helper included). A program
# that is already closing may end with 0 instead.
#   sdl_lost_display_test.sh PROGRAM TITLE ROW...
# A ROW is SERVER:PHASE. SERVER: x11 (the program on Xvfb, which is ended) or wayland (the program on weston
# inside Xvfb, with WAYLAND_DISPLAY only; weston is ended). PHASE: start-up (the server stops answering before
# the window shows), idle, run, minimised, box (the message box for a speed that is no number is up), closing
# (SIGTERM just before). run, box and the wayland rows need the toy itself.
set -u
program=$1
title=$2
shift 2
for tool in Xvfb xdotool xwininfo setsid; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
pid="" server="" compositor="" wm=""
stop_all() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$wm" ] && kill -KILL "$wm" 2>/dev/null
  [ -n "$compositor" ] && kill -KILL "$compositor" 2>/dev/null
  [ -n "$server" ] && kill -KILL "$server" 2>/dev/null
  wait 2>/dev/null
  pid="" server="" compositor="" wm=""
}
trap 'stop_all; rm -rf "$tmp"' EXIT
status=0

source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"

# The toy's controls, in client coordinates, and the decoration's minimise button on weston.
reset=(47 24); go=(47 76); speed=(47 150); minimise_box=(364 -12)

# Clicks a client point and types into the focused control, on either server.
click() {
  if [ "$kind" = x11 ]; then
    xdotool mousemove --window "$wid" "$1" "$2" click 1
  else
    xdotool mousemove --window "$weston_window" $((ox + $1)) $((oy + $2)) click 1
  fi
  sleep 0.2
}
type_speed() {
  if [ "$kind" = x11 ]; then
    timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    ox=0 oy=0 type_over_speed_text "$1" "$wid"
  else
    type_over_speed_text "$1" "$weston_window"
  fi
}
# The program's window is up: on X11 found by its title, on weston by its picture.
shown() {
  if [ "$kind" = x11 ]; then
    wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ]
  else
    shoot "$weston_window" && find_client_origin
  fi
}
# The worker steps the tiles: the program keeps a processor busy.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
running() { local before; before=$(cpu_ticks); sleep 0.5; [ $(($(cpu_ticks) - before)) -ge 5 ]; }
# The run ended at the goal: on X11 the title says so, on weston the picture (drawn again at the goal) shows it.
at_goal() {
  if [ "$kind" = x11 ]; then
    [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Goal achieved!" ]
  else
    goal_layout_ok "$weston_window"
  fi
}
# The message box is up: on X11 a window titled Error, on weston the box's picture.
box_open() {
  if [ "$kind" = x11 ]; then
    xwininfo -root -tree 2>/dev/null | grep -q ' "Error": '
  else
    shoot "$weston_window" && find_box_origin
  fi
}
# The program has connected to the (stopped) server.
connecting() { [ "$(find "/proc/$pid/fd" -lname 'socket:*' 2>/dev/null | wc -l)" -ge 1 ]; }
# Processes of the program's session that still live, zombies waiting for their reaper aside.
leftovers() { ps -e -o sid=,pid=,stat=,args= | awk -v s="$started" '$1 == s && $3 !~ /^Z/'; }
none_left() { [ -z "$(leftovers)" ]; }

run_row() {
  local row=$1 phase allowed victim rc line
  kind=${row%%:*}
  phase=${row#*:}
  allowed=1
  if [ "$kind" = wayland ]; then
    start_xvfb "$weston_screen" || { echo "FAIL ($row): Xvfb did not start"; return 1; }
    start_weston || { echo "FAIL ($row): weston did not start"; return 1; }
    victim=$compositor
  else
    start_xvfb || { echo "FAIL ($row): Xvfb did not start"; return 1; }
    victim=$server
    if [ "$phase" != start-up ] && ! start_window_manager; then
      echo "FAIL ($row): openbox did not start"
      return 1
    fi
  fi
  [ "$phase" = start-up ] && kill -STOP "$victim"
  if [ "$kind" = wayland ]; then
    # Under AddressSanitizer a program that closes cleanly (the closing row) is not scanned for leaks here:
    # pango's font map, which libdecor's cairo plugin draws the title with, keeps fontconfig's patterns for
    # the life of the process, and without frame pointers in those libraries the scan cannot tell them apart
    # from the program's own. The X11 rows scan the same program.
    env -u DISPLAY WAYLAND_DISPLAY="$wayland" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      setsid "$program" >"$tmp/out" 2>"$tmp/err" &
  else
    env -u WAYLAND_DISPLAY setsid "$program" >"$tmp/out" 2>"$tmp/err" &
  fi
  pid=$!
  started=$pid
  if [ "$phase" = start-up ]; then
    within 100 connecting || { echo "FAIL ($row): the program did not connect"; return 1; }
  else
    within 100 shown || { echo "FAIL ($row): no window appeared"; return 1; }
  fi
  case $phase in
    run)
      # A large divisor: the tiles crawl and the goal is out of reach, the worker busy all the while.
      type_speed 1000000
      start_lasting_run || { echo "FAIL ($row): no run started"; return 1; }
      ;;
    minimised)
      if [ "$kind" = x11 ]; then
        timeout 5 xdotool windowminimize --sync "$wid" || { echo "FAIL ($row): could not minimise"; return 1; }
      else
        # The decoration may still be on its way when the picture shows: a person clicks again.
        hidden() { ! shown; }
        for attempt in 1 2 3; do
          click "${minimise_box[@]}"
          within 20 hidden && break
        done
        hidden || { echo "FAIL ($row): the window did not go away"; return 1; }
      fi
      ;;
    box)
      type_speed abc
      click "${go[@]}"
      within 100 box_open || { echo "FAIL ($row): no message box appeared"; return 1; }
      ;;
    closing)
      kill -TERM "$pid"
      allowed="0 1"
      ;;
  esac
  kill -KILL "$victim"
  wait "$victim" 2>/dev/null
  # Only a hang is caught here: the program's own end takes a few milliseconds.
  if ! within 10 ended "$pid"; then
    echo "FAIL ($row): the program still runs 1 s after the server went away"
    return 1
  fi
  wait "$pid"
  rc=$?
  pid=""
  line=$(cat "$tmp/err")
  if [[ " $allowed " != *" $rc "* ]]; then
    echo "FAIL ($row): exit code $rc, allowed: $allowed"; cat "$tmp/err"; return 1
  elif [ "$rc" -eq 1 ] && [ "$line" != "vexlora: lost the connection to the display" ]; then
    echo "FAIL ($row): wanted the one line 'vexlora: lost the connection to the display', got:"; cat "$tmp/err"; return 1
  elif ! within 10 none_left; then
    echo "FAIL ($row): processes of the program are left:"; leftovers; return 1
  fi
  echo "ok ($row): exit code $rc"
}

for row in "$@"; do
  run_row "$row" || status=1
  stop_all
done
exit $status
