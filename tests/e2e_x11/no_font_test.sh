#!/usr/bin/env bash
# The real program on a machine where fontconfig finds no font at all (FONTCONFIG_FILE naming a configuration
# that lists none): it draws its text from the glyphs built into it, so that its first picture (labels, the
# speed box's text, the tiles' digits) and its message box are pixel for pixel what it shows with the installed
# fonts, never blank. Runs the program once with each configuration, on a virtual X server of its own.
#   no_font_test.sh PROGRAM
set -u
program=$1
for tool in Xvfb openbox xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../shell_helpers.sh"
source "$(dirname "$0")/../vexlora_picture.sh"

tmp=$(mktemp -d)
server="" wm="" pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null;
      [ -n "$server" ] && kill "$server" 2>/dev/null; wait; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
start_xvfb || fail "Xvfb did not start"
start_window_manager || fail "openbox did not start"

cat >"$tmp/no-fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>NO_FONTS_CACHE</cachedir></fontconfig>
CONF
sed -i "s|NO_FONTS_CACHE|$tmp/fontconfig-cache|" "$tmp/no-fonts.conf"

go=(47 76); speed=(47 150)
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
title() { xdotool getwindowname "$wid" 2>/dev/null; }
# The MD5 of a part of the last screenshot: W x H client pixels at (X, Y).
part() { convert -size "${width}x${height}" -depth 8 "rgb:$tmp/shot.rgb" -crop "$3x$4+$1+$2" rgb:- | md5sum | cut -c1-32; }

# look NAME [VAR=VALUE...]: runs the program with the environment given, and writes what it shows to $tmp/NAME:
# the panel's picture, the six cells' pictures in sorted order, and the message box's picture.
look() {
  local name=$1 row col; shift
  env "$@" "$program" >"$tmp/$name.out" 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || fail "$name: no window titled ' Vexlora' appeared"
  first_ok() { shoot "$wid" && [ "$width" -eq 444 ] && background_ok && cells_ok; }
  within 50 first_ok || fail "$name: no first picture (${last:-no screenshot})"
  {
    echo "panel $(part 0 0 95 325)"
    for row in 0 1; do for col in 0 1 2; do part $((195 + col * 40)) $((100 + row * 40)) 40 40; done; done | sort |
      sed 's/^/cell /'
  } >"$tmp/$name"
  error_box_for abc || fail "$name: $last"
  # The box's picture once two screenshots in a row are the same.
  local seen="" now=""
  box_settled() {
    now=$(xwd -id "$box" -silent 2>/dev/null | convert xwd:- -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32)
    [ "$now" = "$seen" ] && [ -n "$now" ] && return 0
    seen=$now
    return 1
  }
  within 50 box_settled || fail "$name: the message box's picture did not settle"
  echo "box $now" >>"$tmp/$name"
  xdotool key --clearmodifiers Return
  within 50 box_gone || fail "$name: the message box did not go away on Return"
  kill -TERM "$pid"
  within 50 ended "$pid" || fail "$name: the program did not end within 5 s of SIGTERM"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "$name: the program ended with $rc"
}

look installed
look none FONTCONFIG_FILE="$tmp/no-fonts.conf"
what() { diff <(grep "^$1" "$tmp/installed") <(grep "^$1" "$tmp/none") >/dev/null; }
what panel || fail "with no font installed the panel's labels are not those drawn with the installed fonts"
what cell || fail "with no font installed the tiles are not those drawn with the installed fonts (their digits)"
what box || fail "with no font installed the message box is not the one drawn with the installed fonts (its text)"
echo "PASS"
