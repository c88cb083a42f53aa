#!/usr/bin/env bash
# The real program on a virtual X server with a small window manager, driven from outside as a person would:
# the first picture, Go, Visible unticked, the goal, a speed that is no number, and closing with Alt+F4.
#   vexlora_x11_test.sh PROGRAM [OUTDIR]   OUTDIR receives screenshot.png, the window as a user sees it
set -u
program=$1
outdir=${2:-}

source "$(dirname "$0")/../shell_helpers.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
  under_xvfb 120 "$0" "$@"
  exit
fi

begin_window_test
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }

start_window_manager || fail "openbox did not start"

"$program" >"$tmp/out" 2>&1 &
pid=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window titled ' Vexlora' appeared"
title() { xdotool getwindowname "$wid" 2>/dev/null; }
[ "$(title)" = " Vexlora" ] || fail "title is '$(title)'"

sky="166 202 240"; red="255 0 0"; black="0 0 0"; yellow="255 255 0"; face="192 192 192"
# Client pixels: the frame image begins at client x = 95, the field covers frame columns 100..220, rows 100..180.
checks=(
  "sky-blue 105 10 $sky" "sky-blue 193 98 $sky" "sky-blue 317 182 $sky" "sky-blue 440 320 $sky"
  "red-line-x99 194 10 $red" "red-line-x99 194 320 $red" "red-line-x221 316 50 $red" "red-line-x221 316 300 $red"
  "red-line-y99 100 99 $red" "red-line-y99 440 99 $red" "red-line-y181 150 181 $red" "red-line-y181 400 181 $red"
  "slack-column 315 150 $black" "slack-row 250 180 $black"
  "panel 2 2 $face" "panel 90 200 $face"
)
# Five cells show a tile (red corner, yellow inside), one the black gap.
cells_ok() {
  local tiles=0 gaps=0 row col x y
  for row in 0 1; do
    for col in 0 1 2; do
      x=$((195 + col * 40)); y=$((100 + row * 40))
      if [ "$(rgb_at $((x + 3)) $((y + 3)))" = "$yellow" ] && [ "$(rgb_at "$x" "$y")" = "$red" ] &&
        [ "$(rgb_at $((x + 39)) $((y + 39)))" = "$red" ]; then
        tiles=$((tiles + 1))
      elif [ "$(rgb_at $((x + 3)) $((y + 3)))" = "$black" ] && [ "$(rgb_at $((x + 20)) $((y + 20)))" = "$black" ]; then
        gaps=$((gaps + 1))
      fi
    done
  done
  [ "$tiles" -eq 5 ] && [ "$gaps" -eq 1 ] || { last="$tiles tiles and $gaps gaps on the cells"; return 1; }
}
picture_ok() {
  shoot || { last="no screenshot"; return 1; }
  [ "$width" -eq 444 ] || { last="client width $width"; return 1; }
  for c in "${checks[@]}"; do
    read -r name x y r g b <<<"$c"
    [ "$(rgb_at "$x" "$y")" = "$r $g $b" ] || { last="$name at ($x,$y) is $(rgb_at "$x" "$y"), not $r $g $b"; return 1; }
  done
  cells_ok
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
background_ok() {
  shoot || { last="no screenshot"; return 1; }
  for c in "${checks[@]}"; do
    read -r name x y r g b <<<"$c"
    case $name in slack-*) continue ;; esac  # a moving tile may cover the slack
    [ "$(rgb_at "$x" "$y")" = "$r $g $b" ] || { last="$name at ($x,$y) is $(rgb_at "$x" "$y"), not $r $g $b"; return 1; }
  done
}
within 50 background_ok || fail "picture after restoring: $last"

# Visible unticked: the run goes on undrawn until the goal, which ends it by itself. About 3 runs in 100 never
# reach the goal, so a run that takes too long is stopped and shaken anew.
click "${visible[@]}"
goal() { [ "$(title)" = "Goal achieved!" ]; }
for attempt in 1 2 3 4 5 6; do
  within 50 goal && break
  click "${go[@]}"  # Stop
  click "${go[@]}"  # Go, with new velocities
done
goal || fail "no run reached the goal (title '$(title)')"

# A speed that is no number: the click on Go changes nothing and a message box says so.
click "${speed[@]}"
xdotool key --clearmodifiers Home shift+End
xdotool type --delay 20 "abc"
click "${go[@]}"
# The box's window carries no class hint, which xdotool's search passes over; xwininfo lists it by name.
find_box() { box=$(xwininfo -root -tree 2>/dev/null | awk '/ "Error": / { print $1; exit }'); [ -n "$box" ]; }
within 100 find_box || fail "no message box appeared for the speed 'abc'"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1
xdotool key --clearmodifiers Return
gone() { ! find_box; }
within 50 gone || fail "the message box did not go away on Return"
[ "$(title)" = "Goal achieved!" ] || fail "the title changed to '$(title)' after a speed that is no number"

# Alt+F4 closes the window; the program leaves through its shutdown with exit code 0.
close_with_alt_f4 || fail "closing the program: $why"
echo "PASS"
