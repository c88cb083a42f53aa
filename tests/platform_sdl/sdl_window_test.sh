#!/usr/bin/env bash
# Opens the probe's real window on a virtual X server and drives it from outside: the title, pixels of a
# screenshot, a click on its button, typing, copy and paste, its message box, a click that focuses it,
# minimise and restore, and closing with Alt+F4, after which the probe must exit with 0.
#   sdl_window_test.sh PROBE wm     with a window manager (openbox turns Alt+F4 into the close request)
#   sdl_window_test.sh PROBE bare   without one (the window itself sees Alt+F4)
set -u
probe=$1
mode=${2:-wm}

source "$(dirname "$0")/../shell_helpers.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
  under_xvfb 90 "$0" "$@"
  exit
fi

tmp=$(mktemp -d)
pid=""
wm=""
cleanup() {
  if [ -n "$pid" ]; then  # a probe left behind after a failure: asked to close, then made to
    kill "$pid" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/probe: /' "$tmp/out"; exit 1; }

if [ "$mode" = wm ]; then
  start_window_manager || fail "openbox did not start"
fi

"$probe" >"$tmp/out" 2>&1 &
pid=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vexlora probe$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window titled 'Vexlora probe' appeared"
title=$(xdotool getwindowname "$wid")
[ "$title" = "Vexlora probe" ] || fail "title is '$title'"

read -r _ br bg bb < <(grep '^background' "$tmp/out")
[ -n "${bb:-}" ] || fail "the probe did not report its background colour"

# name X Y "R G B": the expected colours, the block in both halves and the panel's background.
checks=(
  "yellow 210 110 255 255 0"
  "yellow 259 179 255 255 0"
  "skyblue 260 100 166 202 240"
  "skyblue 319 179 166 202 240"
  "background 400 300 $br $bg $bb"
  "background 199 99 $br $bg $bb"
)
pixels_ok() {
  shoot "$wid" || return 1
  for c in "${checks[@]}"; do
    read -r name x y r g b <<<"$c"
    [ "$(rgb_at "$x" "$y")" = "$r $g $b" ] || { last="$name at ($x,$y) is $(rgb_at "$x" "$y"), not $r $g $b"; return 1; }
  done
}
last="no screenshot"
within 50 pixels_ok || fail "pixels: $last"

# A click on the button renames the window; the new title's Latin-1 character arrives as UTF-8.
xdotool mousemove --window "$wid" 40 22 click 1
renamed() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Vexlora probe clicked: café" ]; }
within 50 renamed || fail "the click did not rename the window (title '$(xdotool getwindowname "$wid")')"

# Typing into the edit box, and copying and pasting its text through the real clipboard; its text comes
# back in the title. (Characters beyond ASCII are left out: xdotool types them by remapping a key for the
# moment, which races with the client's copy of the keyboard map.)
titled() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }
focus_window() {
  if [ "$mode" = wm ]; then
    timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null
  else
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  fi
}
focus_window || fail "could not focus the window"
xdotool mousemove --window "$wid" 60 60 click 1
xdotool type --delay 20 'ab1'
within 50 titled "Vexlora probe: ab1" || fail "typing gave the title '$(xdotool getwindowname "$wid")'"
xdotool key --delay 20 shift+Home ctrl+c End ctrl+v
within 50 titled "Vexlora probe: ab1ab1" || fail "copy and paste gave the title '$(xdotool getwindowname "$wid")'"

# A message box: a window of its own, over ours, which it disables; it has the keyboard (the window manager
# gives it, or SDL takes it where there is none), a click on the probe's button meanwhile is lost, Return
# dismisses the box and its answer is OK.
xdotool mousemove --window "$wid" 40 262 click 1
box_up() {
  box=$(xdotool search --onlyvisible --name '^Probe box$' 2>/dev/null | head -n 1) && [ -n "$box" ] &&
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]
}
if [ "$mode" = bare ]; then
  box_up() { box=$(xdotool search --onlyvisible --name '^Probe box$' 2>/dev/null | head -n 1) && [ -n "$box" ]; }
fi
within 100 box_up || fail "no message box came up with the keyboard"
xdotool mousemove --window "$wid" 40 22 click 1
sleep 0.3
[ "$(xdotool getwindowname "$wid")" = "Vexlora probe: ab1ab1" ] || fail "a click reached the window under its box"
xdotool key Return
within 50 titled "Vexlora probe box answered OK" || fail "the message box gave the title '$(xdotool getwindowname "$wid")'"
gone() { [ -z "$(xdotool search --onlyvisible --name '^Probe box$' 2>/dev/null)" ]; }
within 50 gone || fail "the message box stayed after Return"
sleep 0.3
titled "Vexlora probe box answered OK" || fail "the click came through later: '$(xdotool getwindowname "$wid")'"

# The click that gives the window the keyboard acts on it too, as on Windows, also when the probe reads the
# focus and the click together (it is stopped while both arrive, as a busy program would read them).
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus "$root"
kill -STOP "$pid"
focus_window
xdotool mousemove --window "$wid" 40 22 click 1
kill -CONT "$pid"
within 50 renamed || fail "the click that focused the window was lost (title '$(xdotool getwindowname "$wid")')"

# Minimised and restored by the window manager, the window shows its picture again.
if [ "$mode" = wm ]; then
  timeout 5 xdotool windowminimize --sync "$wid" || fail "could not minimise the window"
  within 50 titled "Vexlora probe minimised" || fail "minimising did not reach the probe"
  timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null || fail "could not restore the window"
  within 50 titled "Vexlora probe restored" || fail "restoring did not reach the probe"
  last="no screenshot"
  within 50 pixels_ok || fail "pixels after restoring: $last"
fi

# Alt+F4 closes the window; the probe leaves through WM_DESTROY and WM_QUIT with exit code 0.
focus_window || fail "could not focus the window"
xdotool key --clearmodifiers alt+F4
exited() { ! kill -0 "$pid" 2>/dev/null; }
within 50 exited || fail "the probe did not exit after Alt+F4"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the probe exited with $rc"
echo "PASS ($mode)"
