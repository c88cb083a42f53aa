#!/usr/bin/env bash
# The real program on a Wayland-only desktop: weston, shown in a window of a virtual X server, with the program
# given WAYLAND_DISPLAY and no DISPLAY. Driven from outside as a person would, through that X window: the first
# picture and the pointer's picture over it, Go with Visible unticked until the goal, a speed that is no number
# and its message box (answered with the keyboard also after clicks and drags on either window's title bar), a
# text copied and pasted in the speed box, closing with the decoration's close button (with and without the box
# up), SIGTERM (with the box up) and SIGINT. Titles are read from weston's protocol log, where every title the
# program sets arrives, each on its window's toplevel.
set -u
program=$1
for tool in Xvfb weston xdotool xwd convert compare xcursorgen; do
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

start_xvfb "$weston_screen" || fail "Xvfb did not start"
start_weston || fail "weston did not start"

# A cursor theme of the test's own, so that what the pointer shows is known whatever themes the machine has:
# an arrow of four blocks of colour (one of them short), its hotspot at (5, 7).
hotspot=(5 7)
convert -size 24x24 xc:none -fill '#ff0000' -draw 'rectangle 0,0 11,11' -fill '#00ff00' -draw 'rectangle 12,0 23,11' \
  -fill '#0000ff' -draw 'rectangle 0,12 11,23' -fill '#ffffff' -draw 'rectangle 12,12 23,17' "$tmp/arrow.png" &&
  mkdir -p "$tmp/icons/vexlora-test/cursors" &&
  (cd "$tmp" && echo "24 ${hotspot[0]} ${hotspot[1]} arrow.png" | xcursorgen - icons/vexlora-test/cursors/left_ptr) ||
  fail "could not make the test's cursor theme"

# Under AddressSanitizer the leak scan is left out here: pango's font map, which libdecor's cairo plugin draws
# the title with, keeps fontconfig's patterns for the life of the process, without frame pointers to tell them
# apart from the program's own. The X11 runs scan the same program.
# The pointer, which weston draws into its window, is moved out of the way of the new window's picture first.
launch() {
  xdotool mousemove --window "$weston_window" 2 765
  log_start=$(($(wc -l <"$tmp/weston.log") + 1))
  env -u DISPLAY WAYLAND_DISPLAY="$wayland" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    XCURSOR_PATH="$tmp/icons" XCURSOR_THEME=vexlora-test XCURSOR_SIZE=24 "$program" >"$tmp/out" 2>&1 &
  pid=$!
}
# The first complete picture, wherever weston placed the window.
picture_ok() {
  shoot "$weston_window" || { last="no screenshot"; return 1; }
  find_client_origin || { last="no sky blue on the screen"; return 1; }
  background_ok && cells_ok
}
# The program's requests since its launch: those of the client that set the app id first.
requests() {
  local client
  client=$(tail -n +"$log_start" "$tmp/weston.log" | grep -m 1 ' rq xdg_toplevel@[0-9]*\.set_app_id("vexlora")' |
    grep -o 'client [0-9a-fx]*')
  [ -n "$client" ] && tail -n +"$log_start" "$tmp/weston.log" | grep -F "$client rq "
}
# The toplevel (xdg_toplevel@N) of the main window, which is made first, and of the window titled $1.
main_toplevel() { requests | grep -m 1 -o 'xdg_toplevel@[0-9]*\.set_app_id' | sed 's/\.set_app_id$//'; }
toplevel_titled() { requests | grep -F ".set_title(\"$1\")" | grep -m 1 -o 'xdg_toplevel@[0-9]*'; }
# Titles the main window was given, oldest first, and its title now.
titles() { requests | grep -F "$(main_toplevel).set_title(" | sed 's/.*set_title("//; s/")$//'; }
title() { titles | tail -n 1; }
# Client coordinates on weston's window; the pointer stays there, so keys reach weston too.
click() { xdotool mousemove --window "$weston_window" $((ox + $1)) $((oy + $2)) click 1; sleep 0.2; }
go=(47 76); visible=(20 122); speed=(47 150)
type_speed() {
  click "${speed[@]}"
  xdotool key --clearmodifiers Home shift+End
  xdotool type --delay 20 "$1"
}
# The decoration's buttons sit in the title bar above the client area's right end; its left end is free to
# click on, and a point beside that, clear of the pointer (weston draws it into its window), shows its colour.
close_box=(428 -12); title_bar=(20 -12); title_bar_point=(60 -12)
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

# Over the window the pointer is the theme's arrow, pixel for pixel, its hotspot where the pointer is (the
# arrow laid over the sky blue it hides).
pointer=(250 300)
convert "$tmp/arrow.png" -background 'rgb(166,202,240)' -flatten "$tmp/arrow_on_sky.png"
arrow_shown() {
  shoot "$weston_window" &&
    convert "xwd:$tmp/shot.xwd" -crop "24x24+$((ox + pointer[0] - hotspot[0]))+$((oy + pointer[1] - hotspot[1]))" +repage \
      "$tmp/under_pointer.png" &&
    [ "$(compare -metric AE "$tmp/under_pointer.png" "$tmp/arrow_on_sky.png" null: 2>&1)" = 0 ]
}
xdotool mousemove --window "$weston_window" $((ox + pointer[0])) $((oy + pointer[1]))
within 30 arrow_shown ||
  fail "the pointer over the window is not the theme's arrow ($(compare -metric AE "$tmp/under_pointer.png" \
    "$tmp/arrow_on_sky.png" null: 2>&1) pixels differ)"

# Visible unticked: the run goes on undrawn until the goal, which ends it by itself.
click "${visible[@]}"
click "${go[@]}"
run_to_goal || fail "no run reached the goal (title '$(title)')"

# Idle after the run, the window keeps one frame buffer, the one the compositor holds.
frame_buffers() { grep -c 'memfd:vexlora-frame' "/proc/$pid/maps"; }
one_frame_buffer() { [ "$(frame_buffers)" -eq 1 ]; }
within 50 one_frame_buffer || fail "idle with $(frame_buffers) frame buffers"

# A speed that is no number: the click on Go starts no run and changes no title; a message box says so, a
# toplevel of its own titled "Error" whose parent is the main window, so that the compositor keeps it above
# that window and gives it the keyboard. Where it first shows is the compositor's choice: it is moved over the
# main window's field (by its title bar, as a person would), and stays above while clicks on Reset and on the
# main window's title bar are lost. Return closes it; the main window keeps its title and its title bar, and
# shows its whole picture where the box was.
main=$(main_toplevel)
titles_before=$(titles)
type_speed abc
click "${go[@]}"
box_titled() { box=$(toplevel_titled Error) && [ -n "$box" ]; }
within 50 box_titled || fail "no window titled 'Error' appeared for the speed 'abc'"
[ "$box" != "$main" ] || fail "the message is not in a window of its own"
requests | grep -qF "$box.set_parent($main)" || fail "the box does not name the main window as its parent"
box_shown() { shoot "$weston_window" && find_box_origin; }
within 50 box_shown || fail "the box is not on the screen"
# The box's client area begins at the main window's client (150, 150), clear of Reset, Go and the main
# window's title bar; move_box drags it there by its title bar.
box_placed() { box_shown && [ "$bx" -eq $((ox + 150)) ] && [ "$by" -eq $((oy + 150)) ]; }
move_box() {
  local attempt
  for attempt in 1 2 3; do
    box_placed && return 0
    xdotool mousemove --window "$weston_window" $((bx + 100)) $((by - 12)) mousedown 1 sleep 0.1 \
      mousemove --window "$weston_window" $((ox + 250)) $((oy + 138)) sleep 0.1 mouseup 1
    within 10 box_placed && return 0
  done
  return 1
}
move_box || fail "the box could not be moved over the main window (it is at $bx,$by)"
click 47 24  # Reset
click "${title_bar[@]}"
# The main window's title bar is drawn (dark, active or not), not the desktop behind it.
title_bar_drawn() {
  local r g b
  read -r r g b <<<"$(rgb_at "${title_bar_point[@]}")"
  [ "$r" -lt 64 ] && [ "$g" -lt 64 ] && [ "$b" -lt 64 ]
}
box_placed || fail "the box is not above the main window after clicks on it"
title_bar_drawn || fail "the main window's title bar is gone under the box: $(rgb_at "${title_bar_point[@]}")"
xdotool key --clearmodifiers Return
box_gone() { shoot "$weston_window" && ! find_box_origin; }
within 50 box_gone || fail "the message box did not go away on Return"
picture_after_box() { shoot "$weston_window" && background_ok 'slack-*'; }
within 20 picture_after_box || fail "picture after the message box: $last"
# A click makes it the active window again, with a title bar drawn for that.
click "${title_bar[@]}"
shoot "$weston_window" && title_bar_drawn ||
  fail "the main window's title bar is gone after the box: $(rgb_at "${title_bar_point[@]}")"
[ "$(titles)" = "$titles_before" ] || fail "the main window's titles after the message box: $(titles | xargs)"

# Once the box's own title bar has been clicked or dragged, the keyboard still answers the box: Escape after a
# drag, Return after a click (weston gives the keyboard to the part of a window that was clicked).
for answer in Escape Return; do
  click "${go[@]}"
  within 50 box_shown || fail "no message box appeared for $answer"
  move_box || fail "the box for $answer could not be moved (it is at $bx,$by)"
  [ "$answer" = Return ] && xdotool mousemove --window "$weston_window" $((bx + 40)) $((by - 12)) click 1 && sleep 0.2
  xdotool key --clearmodifiers "$answer"
  within 50 box_gone || fail "the message box did not go away on $answer after its title bar was used"
done

# The speed text copied and pasted after itself with Ctrl+C and Ctrl+V: "0,50,5" is no number, and Go shows the
# box where "0,5" would have started a run.
type_speed 0,5
xdotool key --clearmodifiers Home shift+End ctrl+c End ctrl+v
click "${go[@]}"
within 50 box_shown || fail "no message box after the speed text was pasted after itself (title '$(title)')"
xdotool key --clearmodifiers Return
within 50 box_gone || fail "the message box after the pasted text did not go away on Return"

# The decoration's close button of the main window while the box is up ends the box and then the program.
# The box is moved clear of that button first, and the click repeated when it went astray.
click "${go[@]}"
within 50 box_shown || fail "no message box appeared for the last click on Go"
move_box || fail "the last box could not be moved (it is at $bx,$by)"
for attempt in 1 2 3; do
  click "${close_box[@]}"
  within 20 ended "$pid" && break
done
exit_code "the close button under the message box"

# Without the box, the decoration's close button ends the program through its shutdown.
launch
within 100 picture_ok || fail "first picture before the close button: $last"
for attempt in 1 2 3; do
  click "${close_box[@]}"
  within 20 ended "$pid" && break
done
exit_code "the close button"

# SIGTERM and SIGINT end it the same way, SIGTERM while the message box is up.
for signal in TERM INT; do
  launch
  within 100 picture_ok || fail "first picture before SIG$signal: $last"
  if [ "$signal" = TERM ]; then
    type_speed abc
    click "${go[@]}"
    within 50 box_shown || fail "no message box appeared before SIGTERM"
  fi
  kill -s "$signal" "$pid"
  exit_code "SIG$signal"
done
echo "PASS"
