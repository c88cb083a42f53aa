#!/usr/bin/env bash
# The real program on a Wayland-only desktop: weston, shown in a window of a virtual X server, with the program
# given WAYLAND_DISPLAY and no DISPLAY. Driven from outside as a person would, through that X window: the first
# picture, Go with Visible unticked until the goal, a speed that is no number, closing with the decoration's
# close button, SIGTERM and SIGINT. Titles are read from weston's protocol log, where every title the program
# sets arrives.
set -u
program=$1
for tool in Xvfb weston xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
pid="" server="" compositor=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }

source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"

start_xvfb || fail "Xvfb did not start"
start_weston || fail "weston did not start"

# Under AddressSanitizer the leak scan is left out here: on Wayland SDL loads EGL for every window and the
# decorations come from a cairo plugin with its own font set-up; those libraries keep allocations for the
# life of the process, without frame pointers to tell them apart. The X11 runs scan the same program.
launch() {
  env -u DISPLAY WAYLAND_DISPLAY="$wayland" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$program" >"$tmp/out" 2>&1 &
  pid=$!
}
# The first complete picture, wherever weston placed the window.
picture_ok() {
  shoot "$weston_window" || { last="no screenshot"; return 1; }
  find_client_origin || { last="no sky blue on the screen"; return 1; }
  background_ok && cells_ok
}
titles() { grep -o 'set_title("[^"]*")' "$tmp/weston.log" | sed 's/^set_title("//; s/")$//'; }
title() { titles | tail -n 1; }
# Client coordinates on weston's window; the pointer stays there, so keys reach weston too.
click() { xdotool mousemove --window "$weston_window" $((ox + $1)) $((oy + $2)) click 1; sleep 0.2; }
go=(47 76); visible=(20 122); speed=(47 150)
# The decoration's buttons sit in the title bar above the client area's right end.
close_box=(428 -12)
exit_code() {
  within 50 ended "$pid" || fail "the program did not end after $1"
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "exit code $rc after $1"
}

launch
last="no screenshot"
within 100 picture_ok || fail "first picture: $last"
[ "$(title)" = " Vexlora" ] || fail "title is '$(title)'"
grep -q 'set_app_id("vexlora")' "$tmp/weston.log" || fail "the app id is not vexlora"

# Visible unticked: the run goes on undrawn until the goal, which ends it by itself. About 3 runs in 100 never
# reach the goal, so a run that takes too long is stopped and shaken anew.
click "${visible[@]}"
click "${go[@]}"
goal() { [ "$(title)" = "Goal achieved!" ]; }
for attempt in 1 2 3 4 5 6; do
  within 50 goal && break
  click "${go[@]}"  # Stop
  click "${go[@]}"  # Go, with new velocities
done
goal || fail "no run reached the goal (title '$(title)')"

# A speed that is no number: the click on Go starts no run and changes no title. The message box, a window
# titled "Error", is dismissed with Return where the library can show one on Wayland.
titles_before=$(titles | wc -l)
click "${speed[@]}"
xdotool key --clearmodifiers Home shift+End
xdotool type --delay 20 "abc"
click "${go[@]}"
box() { [ "$(title)" = "Error" ]; }
if within 30 box; then
  xdotool key --clearmodifiers Return
  within 50 goal || fail "the title after the message box is '$(title)'"
else
  echo "note: no message box appeared (SDL's own box needs zenity on Wayland)"
  [ "$(titles | wc -l)" -eq "$titles_before" ] || fail "a speed that is no number set the title '$(title)'"
fi
shoot "$weston_window" && background_ok 'slack-*' || fail "picture after the speed 'abc': $last"

# The decoration's close button ends the program through its shutdown (a person clicks again when the
# first click went astray).
for attempt in 1 2 3; do
  click "${close_box[@]}"
  within 20 ended "$pid" && break
done
exit_code "the close button"

# SIGTERM and SIGINT end it the same way.
for signal in TERM INT; do
  launch
  within 100 picture_ok || fail "first picture before SIG$signal: $last"
  kill -s "$signal" "$pid"
  exit_code "SIG$signal"
done
echo "PASS"
