#!/usr/bin/env bash
# The real program on a virtual X server whose desktop asks for 200 % (Xft.dpi 192), as a program that knows
# nothing of scaling is shown there: every pixel doubled, the window centred on the screen as the program
# sees it (in its own pixels), a click at the doubled place of Go starting a run. Also the window's icon,
# offered in several sizes.
#   vexlora_x11_scaled_test.sh PROGRAM
set -u
program=$1

source "$(dirname "$0")/../shell_helpers.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  for tool in Xvfb xrdb; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  under_xvfb 60 "$0" "$@"
  exit
fi

begin_window_test
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }

# The window manager first: it keeps a client connected, so the server does not reset (and forget the
# resources) between xrdb and the program.
start_window_manager || fail "openbox did not start"
echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "could not set Xft.dpi"

"$program" >"$tmp/out" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window titled ' Vexlora' appeared"

# The client area of 444 x 325 program pixels, doubled.
read -r cx cy cw ch < <(xwininfo -id "$wid" |
  awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
       END { print x, y, w, h }')
[ "$cw x $ch" = "888 x 650" ] || fail "the client area is $cw x $ch, not 888 x 650"
# The program sees a screen of 512 x 384 of its pixels and centres its 450 x 350 window on it: the window
# lands in the middle of the real screen, give or take the frame, not right of and below it.
centre_x=$((cx + cw / 2)); centre_y=$((cy + ch / 2))
[ "$centre_x" -ge 472 ] && [ "$centre_x" -le 552 ] && [ "$centre_y" -ge 344 ] && [ "$centre_y" -le 424 ] ||
  fail "the window's middle is at ($centre_x, $centre_y), not near the screen's (512, 384)"

# Every red line two screen pixels wide at the doubled place, sky blue on either side, outside the field.
sky="166 202 240"; red="255 0 0"
lines=(
  "x99 387 20 388 20 389 20 390 20" "x221 631 20 632 20 633 20 634 20"
  "y99 200 197 200 198 200 199 200 200" "y181 300 361 300 362 300 363 300 364"
)
lines_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  local name x1 y1 x2 y2 x3 y3 x4 y4 l
  for l in "${lines[@]}"; do
    read -r name x1 y1 x2 y2 x3 y3 x4 y4 <<<"$l"
    [ "$(rgb_at "$x1" "$y1")" = "$sky" ] && [ "$(rgb_at "$x2" "$y2")" = "$red" ] &&
      [ "$(rgb_at "$x3" "$y3")" = "$red" ] && [ "$(rgb_at "$x4" "$y4")" = "$sky" ] ||
      { last="line $name: $(rgb_at "$x1" "$y1") / $(rgb_at "$x2" "$y2") / $(rgb_at "$x3" "$y3") / $(rgb_at "$x4" "$y4")"; return 1; }
  done
}
last="no screenshot"
within 50 lines_ok || fail "first picture: $last"

# The field (client columns 195..315, rows 100..180 in the program's pixels) before and after a click at
# the doubled place of Go (47, 76): the tiles start to move, or have already reached the goal.
field() { shoot "$wid" && convert -size "${width}x${height}" -depth 8 "rgb:$tmp/shot.rgb" -crop 242x162+390+200 rgb:- | md5sum; }
before=$(field)
xdotool mousemove --window "$wid" 94 152 click 1
moved() { [ "$(field)" != "$before" ] || [ "$(xdotool getwindowname "$wid")" = "Goal achieved!" ]; }
within 50 moved || fail "a click at the doubled place of Go started no run"

# The icon comes in several sizes, so docks and switchers need not enlarge the smallest.
icons=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\([0-9]* x [0-9]*\)).*/\1/p' | xargs)
for size in "16 x 16" "32 x 32" "48 x 48"; do
  [[ " $icons " == *" $size "* ]] || fail "no $size icon among: $icons"
done

close_with_alt_f4 || fail "closing the program: $why"
echo "PASS"
