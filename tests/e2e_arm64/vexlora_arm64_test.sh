#!/usr/bin/env bash
# The program built for 64-bit ARM, run under the emulator on a virtual X server with a small window manager
# and driven from outside as a person would, beside the x86 program built from the same sources: its first
# picture is the x86 program's pixel for pixel, a run with Visible unticked reaches "Goal achieved!" and shows
# the goal layout, a speed that is no number brings the message box, and closing the window ends it with exit
# code 0 and no process left behind. Everything is slower under the emulator: each wait is bounded generously.
# (The Wayland end-to-end test runs the same program on weston: see CMakeLists.txt.)
#   vexlora_arm64_test.sh ARM64_PROGRAM X86_PROGRAM OUTDIR EMULATOR...
#   OUTDIR receives both first pictures (first_picture_arm64.png, first_picture_x86.png) when they differ.
set -u
arm64_program=$1
x86_program=$2
outdir=$3
shift 3
emulator=("$@")
for tool in Xvfb openbox xdotool xwd convert compare xprop "${emulator[0]}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"

tmp=$(mktemp -d)
pid="" wm="" server=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }

start_xvfb || fail "Xvfb did not start"
start_window_manager || fail "openbox did not start"

# start PROGRAM...: starts it in a session of its own ($pid; every process it might start can then be found),
# and finds its main window ($wid) within $1 tenths of a second.
start() {
  local tenths=$1; shift
  setsid "$@" >"$tmp/out" 2>&1 &
  pid=$!
  find_main() { wid=$(xdotool search --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
  within "$tenths" find_main || fail "no window titled ' Vexlora' appeared for $*"
}
title() { xdotool getwindowname "$wid" 2>/dev/null; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
go=(47 76); visible=(20 122); speed=(47 150)
picture_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  [ "$width" -eq 444 ] && [ "$height" -eq 325 ] || { last="client area $width x $height"; return 1; }
  background_ok && cells_ok
}
# The six cells of a 444 x 325 picture in raw RGB, one checksum a line, sorted: the tiles and the gap whatever
# the layout dealt.
cells() {
  rm -f "$tmp"/cell-*.rgb
  convert -size 444x325 -depth 8 "rgb:$1" -crop 120x80+195+100 +repage -crop 40x40 +repage -depth 8 \
    "rgb:$tmp/cell-%d.rgb" && md5sum "$tmp"/cell-*.rgb | cut -d ' ' -f 1 | sort
}
# The picture without its six cells, which are painted over.
without_cells() {
  convert -size 444x325 -depth 8 "rgb:$1" -fill magenta -draw "rectangle 195,100 314,179" -depth 8 "png:$2"
}
# The last screenshot is the x86 one, pixel for pixel: the same everywhere outside the cells, and the same six
# cells (the two programs deal different layouts, so each shows the same five tiles and gap in other places).
same_as_x86() {
  picture_ok || return 1
  without_cells "$tmp/shot.rgb" "$tmp/arm64.png" || { last="could not read the screenshot"; return 1; }
  local differing
  differing=$(compare -metric AE "$tmp/x86.png" "$tmp/arm64.png" null: 2>&1)
  [ "$differing" = 0 ] || { last="$differing pixels outside the cells differ"; return 1; }
  [ "$(cells "$tmp/shot.rgb")" = "$x86_cells" ] || { last="the cells differ from the x86 program's"; return 1; }
}
# The tick of the Visible box: black inside its white square (client 12..20, 118..126) of a new screenshot.
unticked() {
  shoot "$wid" || return 1
  [ "$(convert -size 444x325 -depth 8 "rgb:$tmp/shot.rgb" -crop 9x9+12+118 +repage -depth 8 txt:- |
    grep -c '#000000')" -eq 0 ]
}
save_first_pictures() {
  [ -d "$outdir" ] || return 0
  convert -size 444x325 -depth 8 "rgb:$tmp/x86.rgb" "$outdir/first_picture_x86.png"
  convert -size 444x325 -depth 8 "rgb:$tmp/shot.rgb" "$outdir/first_picture_arm64.png"
}

# ---- The x86 program: its first picture, then closed ----
[ -x "$x86_program" ] || fail "there is no x86 program $x86_program"
start 100 "$x86_program"
last="no screenshot"
within 100 picture_ok || fail "the x86 program's first picture: $last"
cp "$tmp/shot.rgb" "$tmp/x86.rgb"
without_cells "$tmp/x86.rgb" "$tmp/x86.png" || fail "could not read the x86 program's picture"
x86_cells=$(cells "$tmp/x86.rgb")
[ "$(wc -l <<<"$x86_cells")" -eq 6 ] || fail "could not cut the x86 program's picture into its six cells"
close_with_alt_f4 || fail "the x86 program: $why"

# ---- The arm64 program ----
launched=$(date +%s%N)
start 600 "${emulator[@]}" "$arm64_program"
[ "$(title)" = " Vexlora" ] || fail "title is '$(title)'"
last="no screenshot"
within 600 picture_ok || fail "first picture: $last"
# A few looks more, in case the picture was caught before it was complete; each look takes a moment.
within 30 same_as_x86 || { save_first_pictures; fail "the first picture is not the x86 program's: $last"; }
echo "first picture, the x86 program's, $(( ($(date +%s%N) - launched) / 1000000 )) ms after the launch"

# Visible unticked, then Go: the tiles move unseen until the goal, which ends the run and draws the picture.
click "${visible[@]}"
within 300 unticked || fail "Visible is still ticked after a click on it"
started=$(date +%s%N)
click "${go[@]}"
run_to_goal 300 || fail "no run reached the goal (title '$(title)')"
within 100 goal_layout_ok "$wid" || fail "the goal layout is not on screen: $last"
echo "Go to the goal drawn: $(( ($(date +%s%N) - started) / 1000000 )) ms"

# A speed that is no number: a message box of the main window's says so, Return dismisses it, and the click on
# Go changed nothing.
error_box_for abc 300 || fail "$last"
timeout 20 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || fail "could not activate the message box"
xdotool key --clearmodifiers Return
within 300 box_gone || fail "the message box did not go away on Return"
[ "$(title)" = "Goal achieved!" ] || fail "the title changed to '$(title)' after a speed that is no number"

# Closed by Alt+F4: exit code 0, nothing left of the program's session.
sid=$pid
close_with_alt_f4 300 || fail "$why"
[ -z "$(pgrep -s "$sid")" ] || fail "processes left behind: $(pgrep -s "$sid" | xargs)"
echo "PASS"
