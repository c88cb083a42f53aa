#!/usr/bin/env bash
# Closes the real program again and again at random moments, under one virtual X server with a window
# manager: idle, during runs with Visible ticked and unticked, during runs with Visible ticked at a speed
# (1e6) at which the tiles never reach the goal, right after the goal, minimised, and with the message box
# for a speed that is no number open. Closes come as a person's would: Alt+F4, a click on the close button
# of the window manager's title bar, the window manager's close as a taskbar asks for it (the only way to a
# minimised window), or SIGTERM. Every close must end the program with exit code 0, and nothing may appear
# on its error output that a sanitizer reports. A close that takes longer than HANG_MS counts as a hang; how
# long the closes take is measured and printed (mean, median, 90th percentile, slowest, mean by scene), not
# held to a bound.
#   close_x11_test.sh PROGRAM NET_CLOSE_WINDOW [COUNT [SEED [HANG_MS [LEAK_SCANS]]]]
# LEAK_SCANS=1, for a program built with AddressSanitizer: LeakSanitizer scans the heap after the program
# has ended its work, which takes a few hundred milliseconds of its own. Every other close then runs
# without that scan, and only those count in the close times; the others scan for leaks.
set -u
program=$1
net_close=$2
count=${3:-200}
seed=${4:-1}
hang_ms=${5:-5000}
leak_scans=${6:-0}

source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
  # 200 closes take a few minutes; ctest ends the test sooner (at 600 s).
  under_xvfb 900 "$0" "$@"
  exit
fi

RANDOM=$seed
tmp=$(mktemp -d)
pid=""
wm=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL (close $i, $scene, $how): $*"
  [ -s "$tmp/err" ] && sed 's/^/vexlora: /' "$tmp/err" | head -n 60
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A pause of a random length from 0 to $1 milliseconds.
pause_upto() { sleep "0.$(printf '%03d' $((RANDOM % ($1 + 1))))"; }
# Polls a command every 10 ms until it succeeds, for at most $1 milliseconds.
within_ms() {
  local end=$(($(now_ms) + $1)); shift
  until "$@"; do
    [ "$(now_ms)" -ge "$end" ] && return 1
    sleep 0.01
  done
}

i=0 scene=start how=-
start_window_manager || fail "openbox did not start"

find_window() { wid=$(xdotool search --pid "$pid" --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
# Mapped and framed by the window manager: clicks and keys now land where they are aimed.
managed() {
  xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable && xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}
title_is() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }
box_open() { xwininfo -root -tree 2>/dev/null | grep -q ' "Error": '; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# The toy's controls, in client coordinates.
reset=(47 24); go=(47 76)
visible() { click 20 122; }
# Types a speed into the box, as a person would, after a click into it and Home, Shift+End to select what is
# there. A click or keys that come just after the window appeared can be lost, so the click and the keys
# are repeated until the box shows its text selected (the selection's navy blue at its left edge); the
# speed typed then reaches the box.
text_selected() {
  click 47 150
  xdotool key --clearmodifiers Home shift+End
  shoot "$wid" && [ "$(rgb_at 12 149)" = "0 0 128" ]
}
speed() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || fail "could not activate"
  within_ms 3000 text_selected || fail "the text of the speed box could not be selected"
  xdotool type "$1"
}
# During a run the speed box is disabled: its inside is then the panel's grey, not white.
run_is_on() {
  shoot "$wid" && [ "$(rgb_at 80 150)" = "192 192 192" ] && title_is " Vexlora"
}
# For start_lasting_run.
running() { run_is_on; }
at_goal() { title_is "Goal achieved!"; }
# The close button at the right end of openbox's title bar: its buttons are squares of the title bar's
# height, so the last one's centre is half that height from the frame's top and right edges.
close_button() {
  local cx cy cw top
  read -r cx cy cw < <(xwininfo -id "$wid" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { print x, y, $2 }')
  top=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  [ -n "$cw" ] && [ -n "$top" ] || fail "no frame round the window"
  xdotool mousemove $((cx + cw - top / 2)) $((cy - top / 2)) click 1
}

scenes=(idle idle run run hidden hidden goal minimised minimised_run box box idle run hidden endless endless)
declare -A tried scene_ms scene_timed closed_by
times=()
slowest=0 slowest_at="" total=0 goals=0 scanned=0 slowest_scanned=0
for ((i = 1; i <= count; i++)); do
  scene=${scenes[RANDOM % ${#scenes[@]}]}
  options=${ASAN_OPTIONS:-}
  scan=0
  if [ "$leak_scans" -eq 1 ]; then
    if ((i % 2)); then
      options="${options:+$options:}detect_leaks=0"
    else
      scan=1
    fi
  fi
  ASAN_OPTIONS=$options "$program" >/dev/null 2>"$tmp/err" &
  pid=$!
  within_ms 20000 find_window || fail "no window appeared"
  within_ms 5000 managed || fail "the window manager did not take the window"

  # Alt+F4 reaches only the active window; a minimised window or one under a modal box is closed as a
  # taskbar would do it.
  methods=(key key button wm term)
  case $scene in
    idle) pause_upto 250 ;;
    run) click "${go[@]}"; pause_upto 250 ;;
    hidden) visible; click "${go[@]}"; pause_upto 250 ;;
    endless)
      # Visible ticked, and a run that goes on until the close (dealt again should the deal be the goal
      # layout itself).
      speed 1e6
      start_lasting_run || fail "no run under way at the speed 1e6"
      pause_upto 250
      methods=(key button)
      ;;
    goal)
      # Unticked, a run reaches the goal within seconds; the close follows the title change at once.
      visible; click "${go[@]}"
      within_ms 5000 title_is "Goal achieved!" && goals=$((goals + 1))
      ;;
    minimised | minimised_run)
      [ "$scene" = minimised_run ] && click "${go[@]}"
      xdotool windowminimize --sync "$wid" 2>/dev/null || fail "could not minimise"
      pause_upto 150
      methods=(wm term)
      ;;
    box)
      # As a person would, tries again when the first attempt went astray.
      for attempt in 1 2 3; do
        xdotool windowactivate --sync "$wid" 2>/dev/null || fail "could not activate"
        click 47 150
        xdotool key --clearmodifiers Home shift+End
        xdotool type abc
        click "${go[@]}"
        within_ms 2000 box_open && break
      done
      box_open || fail "no message box for the speed 'abc'"
      pause_upto 150
      methods=(wm term)
      ;;
  esac
  how=${methods[RANDOM % ${#methods[@]}]}
  [ "$how" = key ] && { xdotool windowactivate --sync "$wid" 2>/dev/null || fail "could not activate"; }

  start=$(date +%s%N)
  case $how in
    key) xdotool key --clearmodifiers alt+F4 ;;
    button) close_button ;;
    wm) "$net_close" "$wid" ;;
    term) kill -TERM "$pid" ;;
  esac
  # A watchdog ends a program that hangs; wait returns the moment the program ends.
  (sleep $((2 * hang_ms / 1000 + 1)); kill -KILL "$pid" 2>/dev/null) &
  watchdog=$!
  wait "$pid"
  rc=$?
  end=$(date +%s%N)
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  pid=""
  ms=$(((end - start) / 1000000))

  [ "$rc" -eq 0 ] || fail "exit code $rc after ${ms} ms"
  [ "$ms" -le "$hang_ms" ] || fail "took ${ms} ms to end: a close that hangs (more than ${hang_ms} ms)"
  if grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer)|runtime error|WARNING: ThreadSanitizer' "$tmp/err"; then
    fail "a sanitizer reported"
  fi
  within_ms 2000 eval '! box_open' || fail "the message box outlived the program"
  tried[$scene]=$((${tried[$scene]:-0} + 1))
  closed_by[$how]=$((${closed_by[$how]:-0} + 1))
  if [ "$scan" -eq 1 ]; then
    scanned=$((scanned + 1))
    if [ "$ms" -gt "$slowest_scanned" ]; then slowest_scanned=$ms; fi
    continue
  fi
  times+=("$ms")
  total=$((total + ms))
  scene_ms[$scene]=$((${scene_ms[$scene]:-0} + ms))
  scene_timed[$scene]=$((${scene_timed[$scene]:-0} + 1))
  if [ "$ms" -gt "$slowest" ]; then slowest=$ms slowest_at="close $i ($scene, $how)"; fi
done

summary="" by_scene=""
for s in "${scenes[@]}"; do
  case " $summary" in *" $s "*) continue ;; esac
  summary+="$s ${tried[$s]:-0}, "
  [ -n "${scene_timed[$s]:-}" ] && by_scene+="$s $((scene_ms[$s] / scene_timed[$s])), "
done
timed=${#times[@]}
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
echo "closes: $count (${summary%, }); goals reached before the close: $goals"
echo "closed by Alt+F4 ${closed_by[key]:-0}, the close button ${closed_by[button]:-0}," \
  "the window manager's close ${closed_by[wm]:-0}, SIGTERM ${closed_by[term]:-0}"
if [ "$timed" -gt 0 ]; then
  echo "close times over $timed closes: mean $((total / timed)) ms, median ${sorted[timed / 2]} ms," \
    "90th percentile ${sorted[timed * 9 / 10]} ms, slowest $slowest ms at $slowest_at"
  echo "mean close time by scene, ms: ${by_scene%, }"
fi
[ "$scanned" -gt 0 ] && echo "closes with LeakSanitizer's scan: $scanned, slowest $slowest_scanned ms"
echo "PASS"
