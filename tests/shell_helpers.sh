# Shell helpers shared by the tests that drive a real X server; sourced, not run.

# Polls a command until it succeeds, at most $1 tenths of a second.
within() {
  local tenths=$1 i; shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts openbox, its pid in $wm, and waits at most 10 s until it answers; false when it did not.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  within 100 xdotool get_num_desktops >/dev/null 2>&1
}

# One screenshot of window $wid's client area as raw RGB in $tmp, its size in $width and $height; then
# rgb_at X Y prints "R G B" of a client pixel.
shoot() {
  xwd -id "$wid" -silent >"$tmp/shot.xwd" 2>/dev/null &&
    convert "xwd:$tmp/shot.xwd" -depth 8 "rgb:$tmp/shot.rgb" 2>/dev/null &&
    read -r width height < <(identify -format '%w %h\n' "xwd:$tmp/shot.xwd" 2>/dev/null)
}
rgb_at() {
  od -An -tu1 -j $((($2 * width + $1) * 3)) -N 3 "$tmp/shot.rgb" 2>/dev/null | xargs
}
