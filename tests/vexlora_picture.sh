# Reading the toy's picture from screenshots (shoot and rgb_at of shell_helpers.sh), for the tests that drive
# the real program; sourced, not run. Client pixel (x, y) of the program's window lies at (ox + x, oy + y) of
# the screenshot.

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
# The checks of the last screenshot, without those whose name matches $1 (a pattern); the failure in $last.
background_ok() {
  local c name x y r g b
  for c in "${checks[@]}"; do
    read -r name x y r g b <<<"$c"
    # shellcheck disable=SC2053  # $1 is a pattern
    [ -n "${1:-}" ] && [[ $name == $1 ]] && continue
    [ "$(rgb_at "$x" "$y")" = "$r $g $b" ] || { last="$name at ($x,$y) is $(rgb_at "$x" "$y"), not $r $g $b"; return 1; }
  done
}

# first_pixel R G B prints the index of the first pixel of that colour in the last screenshot, in raster
# order, or nothing. The colour's first byte must differ from the other two, so that no match across two
# pixels can hide one.
first_pixel() {
  LC_ALL=C grep -obUaP "$(printf '\\x%02x\\x%02x\\x%02x' "$1" "$2" "$3")" "$tmp/shot.rgb" |
    awk -F: '$1 % 3 == 0 { print $1 / 3; exit }'
}

# In a screenshot of a whole desktop: sets ox, oy to where the client area begins, found as the frame's
# first sky-blue pixel (client pixel (95, 0)); false when there is none.
find_client_origin() {
  local at
  at=$(first_pixel 166 202 240)
  [ -n "$at" ] || return 1
  ox=$((at % width - 95))
  oy=$((at / width))
}

# In a screenshot of a whole desktop: sets bx, by to where the message box's client area begins, found by the
# dark-red rim of its error icon, whose first pixel lies at the box's client (24, 13); false when there is none.
find_box_origin() {
  local at
  at=$(first_pixel 128 0 0)
  [ -n "$at" ] || return 1
  bx=$((at % width - 24))
  by=$((at / width - 13))
}

# With a run going, true once the title reads "Goal achieved!". About 3 runs in 100 never reach the goal, so
# a run that takes longer than $1 tenths of a second (5 s unless given) is stopped and shaken anew. Uses the
# caller's `title`, `click` and `go` (the Go button's position).
run_to_goal() {
  goal() { [ "$(title)" = "Goal achieved!" ]; }
  local attempt
  for attempt in 1 2 3 4 5 6; do
    within "${1:-50}" goal && return 0
    click "${go[@]}"  # Stop
    click "${go[@]}"  # Go, with new velocities
  done
  goal
}

# Clicks Go for a run that goes on (the speed box holding a divisor at which the tiles crawl) and waits, 12 s
# at the most, until the caller's `running` says it does. A deal that is the goal layout itself (1 in 360)
# ends such a run at its first check: then, and only then (the caller's `at_goal` says so), Reset deals again
# and Go shakes the new deal. Uses the caller's `click`, `running`, `at_goal` and the positions `go` and `reset`.
start_lasting_run() {
  local deal
  for deal in 1 2 3; do
    click "${go[@]}"
    within 20 running && return 0
    at_goal || return 1
    click "${reset[@]}"
  done
  return 1
}

# At the goal the picture is drawn again, every tile within half a cell of its own: true when a screenshot of
# window $1 shows, on each of the cells 1 to 5, a tile near the cell's centre, and the gap's far corner, which no
# tile then reaches, black; the failure in $last.
goal_layout_ok() {
  shoot "$1" || { last="no screenshot"; return 1; }
  local cell x y dx dy seen
  for cell in 0 1 2 3 4; do
    x=$((195 + cell % 3 * 40)); y=$((100 + cell / 3 * 40)); seen=0
    for dx in 10 20 30; do
      for dy in 10 20 30; do
        [ "$(rgb_at $((x + dx)) $((y + dy)))" = "$yellow" ] && seen=1
      done
    done
    [ "$seen" -eq 1 ] || { last="no tile on cell $((cell + 1))"; return 1; }
  done
  [ "$(rgb_at $((195 + 2 * 40 + 36)) $((100 + 40 + 36)))" = "$black" ] || { last="a tile lies in the gap"; return 1; }
}

# The message box on an X server: true while one is shown, its window in $box.
find_box() { box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1); [ -n "$box" ]; }
box_gone() { ! find_box; }
# Types $1 into the speed box of window $wid and clicks Go: true once the message box has appeared, within $2
# tenths of a second (10 s unless given), in a window of its own marked as the main window's; the failure in
# $last. Uses the caller's `click` and the positions `speed` and `go`.
error_box_for() {
  click "${speed[@]}"
  xdotool key --clearmodifiers Home shift+End
  xdotool type --delay 20 "$1"
  click "${go[@]}"
  within "${2:-100}" find_box || { last="no message box appeared for the speed '$1'"; return 1; }
  [ "$box" != "$wid" ] || { last="the message is not in a window of its own"; return 1; }
  local owner
  owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p')
  [ -n "$owner" ] && [ $((owner)) -eq "$wid" ] || { last="the box is not marked as belonging to the main window"; return 1; }
}

# How many pixels of the colour R G B lie in the rectangle W x H at client (X, Y) of the last screenshot.
pixels_of() {
  convert -size "${width}x${height}" -depth 8 "rgb:$tmp/shot.rgb" -crop "$6x$7+$((ox + $4))+$((oy + $5))" +repage \
    -depth 8 rgb:- 2>/dev/null |
    od -An -tu1 -v -w3 | awk -v r="$1" -v g="$2" -v b="$3" '$1 == r && $2 == g && $3 == b { n++ } END { print n + 0 }'
}

# Types $1 over the speed box's text as a person would, in the toy's window shot as $2 (its client area at ox,
# oy of the screenshot): clicks into the box, selects its text (Home, Shift+End) and types once the selection
# shows in the window layer's colour for it (navy), clicking and selecting again when it does not (a person
# looks before typing over a selection; a click can still be on its way to a program that is busy starting).
# Uses the caller's `click` and `speed` (the box's position); false when no selection showed after five tries.
type_over_speed_text() {
  local attempt
  speed_window=$2
  for attempt in 1 2 3 4 5; do
    click "${speed[@]}"
    xdotool key --clearmodifiers Home shift+End
    if within 10 speed_text_selected; then
      xdotool type --delay 10 "$1"
      return 0
    fi
  done
  echo "the speed box showed no selection after five clicks and Shift+End"
  return 1
}
# Inside the speed box's edge (client (10, 140), 75 x 20): at least a few pixels of the selection's colour.
speed_text_selected() { shoot "$speed_window" && [ "$(pixels_of 0 0 128 13 143 69 14)" -ge 10 ]; }
