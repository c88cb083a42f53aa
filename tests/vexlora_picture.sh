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

# In a screenshot of a whole desktop: sets ox, oy to where the client area begins, found as the frame's
# first sky-blue pixel (client pixel (95, 0)); false when there is none.
find_client_origin() {
  local at
  at=$(od -An -v -tu1 -w3 "$tmp/shot.rgb" | awk '$1 == 166 && $2 == 202 && $3 == 240 { print NR - 1; exit }')
  [ -n "$at" ] || return 1
  ox=$((at % width - 95))
  oy=$((at / width))
}
