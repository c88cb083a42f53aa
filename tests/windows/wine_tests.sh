#!/usr/bin/env bash
# The Windows build under Wine, on a virtual X server of its own with a small window manager and a Wine prefix
# made for this run in a scratch folder: the toy's windowless tests and the worker's; the fixed trajectory, bit
# for bit the Linux build's; the real vexlora.exe driven from outside as a person would (first picture, the
# digits' and labels' fonts, minimise and restore, Go until the goal, a speed that is no number and the
# system's message box, closing, and closes in the middle of runs); and the installer and its uninstaller,
# silently. At the end the prefix's wineserver is ended and no process is left.
#   wine_tests.sh WINDOWS_BUILD LINUX_BUILD
set -u
shopt -s extglob
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/../shell_helpers.sh"
source "$here/../vexlora_picture.sh"

# Debian's wine package names its commands with -stable; the wine64 package alone has only the loader.
wine=$(command -v wine || command -v wine-stable || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || command -v wineserver-stable || echo /usr/lib/wine/wineserver)
for tool in "$wine" "$wineserver" Xvfb openbox xdotool xwd convert unzip x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
version=$(sed -n 's/^project(Vexlora VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")

# Everything this run makes lives in its own scratch folder: the Wine prefix, and a home of its own, where
# Wine would otherwise link the prefix's user folders to the user's and its menu builder add the installed
# program to the user's desktop menu. Its X server takes a display that no other is using (start_xvfb), so
# two copies of this script can run side by side on one machine.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexlora-wine.XXXXXX")
server=""
wm=""
pid=""
mkdir -p "$tmp/home"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
  XDG_CACHE_HOME=$tmp/home/.cache
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEARCH=win64
# No .NET or HTML engine: Wine would offer to download them, and nothing here needs them. No menu entries
# for what the installer puts into the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# No session bus: none is started for the program, whatever is installed (an address that cannot autolaunch).
export DBUS_SESSION_BUS_ADDRESS=disabled:
prefix_processes() {  # Wine's processes (the server, the loader and what it runs) in this run's prefix
  local p
  for p in /proc/[0-9]*; do
    case $(readlink "$p/exe" 2>/dev/null) in */wine/*) ;; *) continue ;; esac
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$p/environ" 2>/dev/null && echo "${p#/proc/} $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)"
  done
}
end_all() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  timeout 20 "$wineserver" -k >/dev/null 2>&1
  timeout 20 "$wineserver" -w >/dev/null 2>&1
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap end_all EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/program: /' "$tmp/out"; exit 1; }
started=$(date +%s%N)
lap() { echo "  $1 ($(( ($(date +%s%N) - started) / 1000000 )) ms from the start)"; }

# ---- The files built ----
exe=$windows_build/vexlora.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe" 2>/dev/null) || fail "objdump cannot read $exe"
grep -q '^Magic.*PE32+' <<<"$headers" || fail "vexlora.exe is not a 64-bit program"
grep -q '^Subsystem.*Windows GUI' <<<"$headers" || fail "vexlora.exe is not in the GUI subsystem"
dlls=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$headers" | sort | xargs)
[ "$dlls" = "GDI32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL" ] || fail "vexlora.exe needs the DLLs $dlls"
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || fail "windres cannot read the resources"
[ "$(grep -c 'RT_ICON \*/' <<<"$resources")" -eq 6 ] || fail "vexlora.exe does not hold 6 icon images"
grep -q '^"MAINICON" 14' <<<"$resources" || fail "vexlora.exe has no icon MAINICON"
for value in '"ProductName", "Vexlora"' "\"ProductVersion\", \"$version\"" '"FileDescription", "Vexlora'; do
  grep -qF "VALUE $value" <<<"$resources" || fail "the version resource lacks $value"
done
grep -q 'gdiScaling.*true' <<<"$resources" && grep -q 'dpiAware.*false' <<<"$resources" &&
  grep -q 'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' <<<"$resources" ||
  fail "the manifest is not the program's"
zip=$windows_build/vexlora-$version-windows-x64.zip
[ "$(unzip -Z1 "$zip" 2>/dev/null | sort | xargs)" = \
  "vexlora-$version-windows-x64/ vexlora-$version-windows-x64/README.txt vexlora-$version-windows-x64/vexlora.exe" ] ||
  fail "the zip holds: $(unzip -Z1 "$zip" 2>/dev/null | xargs)"

start_xvfb || fail "Xvfb did not start"
start_window_manager || fail "openbox did not start"
mkdir -p "$WINEPREFIX"
# One wineserver for the whole run, kept until the end: the prefix's services then start only once.
"$wineserver" -p
timeout 120 "$wine" wineboot -i >"$tmp/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 3 "$tmp/wineboot.log")"
# Made afresh, the prefix keeps the services of its making beside those of its first use, and a desktop
# started later then waits 10 s for a service that does not come; a server started anew avoids that.
timeout 20 "$wineserver" -k >/dev/null 2>&1
timeout 20 "$wineserver" -w >/dev/null 2>&1
"$wineserver" -p
lap "a Wine prefix made"

# ---- The windowless tests and the trajectory ----
# The Windows build runs the motion on the x87 type: its trajectories are checked against the recorded x87
# runs; the software type's agreement with the hardware one is platform-independent and checked on Linux.
for t in board_tests soft_extended_tests motion_tests trajectory_tests speed_text_tests worker_tests; do
  filter=-
  [ "$t" = trajectory_tests ] && filter=-*HardwareAndSoftwareTypesAgree*
  timeout 300 "$wine" "$windows_build/tests/$t.exe" --gtest_brief=1 --gtest_filter="$filter" >"$tmp/$t.log" 2>&1 ||
    { tail -n 30 "$tmp/$t.log"; fail "$t failed under Wine"; }
  grep -q '^\[  PASSED  \]' "$tmp/$t.log" || fail "$t passed nothing"
done
lap "the windowless tests passed under Wine"

steps=5000000
timeout 60 "$linux_build/tests/windows/trajectory" "$steps" >"$tmp/linux.txt" || fail "the Linux trajectory failed"
timeout 60 "$wine" "$windows_build/tests/trajectory.exe" "$steps" | tr -d '\r' >"$tmp/windows.txt" ||
  fail "the Windows trajectory failed"
[ "$(wc -l <"$tmp/linux.txt")" -eq 21 ] || fail "the Linux trajectory printed $(wc -l <"$tmp/linux.txt") lines"
diff "$tmp/linux.txt" "$tmp/windows.txt" >"$tmp/trajectory.diff" ||
  { cat "$tmp/trajectory.diff"; fail "the trajectories of $steps steps differ between Linux and Windows"; }
lap "the same trajectory, bit for bit, after $steps steps"

# ---- The real program ----
# start_program EXE: starts it under Wine in the background ($pid) and finds its main window ($wid).
start_program() {
  "$wine" "$1" >"$tmp/out" 2>&1 &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || fail "no window titled ' Vexlora' appeared for $1"
}
title() { xdotool getwindowname "$wid" 2>/dev/null; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
exited() { ! kill -0 "$pid" 2>/dev/null; }
# Closes the main window with Alt+F4 through the window manager; the program must end with exit code 0 and
# leave no process of its own.
close_program() {
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || fail "could not activate the window"
  xdotool key --clearmodifiers alt+F4
  within 100 exited || fail "the program did not exit after Alt+F4"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "the program exited with $rc"
  left() { prefix_processes | grep -i 'vexlora'; }
  nothing_left() { [ -z "$(left)" ]; }
  within 50 nothing_left || fail "processes left behind: $(left)"
}
picture_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  [ "$width" -eq 444 ] && [ "$height" -eq 325 ] || { last="client area ${width} x $height"; return 1; }
  # The panel is the system's button face, which differs between systems; glyphs differ by font.
  background_ok 'panel' && cells_ok
}

launched=$(date +%s%N)
start_program "$windows_build/vexlora.exe"
last="no screenshot"
within 100 picture_ok || fail "first picture: $last"
lap "first picture $(( ($(date +%s%N) - launched) / 1000000 )) ms after the launch"
[ "$(title)" = " Vexlora" ] || fail "title is '$(title)'"
# Through the system, as another program sees it: the class, the title, 450 x 350 centred, a fixed frame
# with a caption, the system menu and a minimise box (Windows adds the caption and the sibling clipping),
# and the four controls at their places (an edit control draws its border itself and drops WS_BORDER).
cat >"$tmp/probe.expected" <<'END'
class MyWKlass
title " Vexlora"
size 450 350
position 287 209
screen 1024 768
style 14ca0000
control Button "Reset" 10 12 75 25 style 50001000
control Button "Go" 10 64 75 25 style 50001000
control Button "Visible" 10 110 75 25 style 50000003
control Edit "0,5" 10 140 75 20 style 50000000
controls 4
END
timeout 30 "$wine" "$windows_build/tests/window_probe.exe" | tr -d '\r' >"$tmp/probe.txt"
diff "$tmp/probe.expected" "$tmp/probe.txt" || fail "the main window, as the system shows it, differs (above)"
# 450 x 350 with a frame of 3 pixels round the client area and a caption above it, centred on 1024 x 768.
read -r cx cy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { print x, $4 }')
[ $((cx - 3)) -eq $(((1024 - 450) / 2)) ] && [ $((cy + 325 + 3 - 350)) -eq $(((768 - 350) / 2)) ] ||
  fail "the window is not centred: its client area begins at ($cx, $cy)"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS 2>/dev/null)
grep -q 'minimum size: 444 by 325' <<<"$hints" && grep -q 'maximum size: 444 by 325' <<<"$hints" ||
  fail "the window's size is not fixed: $hints"
# The class's icon, MAINICON from the resources, is the window's icon on the desktop.
xprop -id "$wid" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' || fail "the window shows no icon"
# The tile digits and the labels in the fonts the program asks for: each digit as tall and as wide as the
# system draws it in "MS Sans Serif", bold, 14 points as a character height (a font asked for by its cell
# height instead is smaller), the label Reset as the system draws it in the controls' font. Compared by
# their ink boxes: the height and width of the pixels darker than 100 in all three channels.
# ink_boxes X0 Y0 X1 Y1 ...: the ink box of each region (corners included) of the last screenshot, a line each.
ink_boxes() {
  od -An -tu1 -v -w3 "$tmp/shot.rgb" | awk -v w="$width" -v regions="$*" '
    BEGIN { n = split(regions, r, " ") / 4; for (k = 0; k < n; k++) { top[k] = left[k] = 1e9; bottom[k] = right[k] = -1 } }
    $1 < 100 && $2 < 100 && $3 < 100 {
      x = (NR - 1) % w; y = int((NR - 1) / w)
      for (k = 0; k < n; k++) {
        if (x < r[4 * k + 1] || y < r[4 * k + 2] || x > r[4 * k + 3] || y > r[4 * k + 4]) continue
        if (y < top[k]) top[k] = y; if (y > bottom[k]) bottom[k] = y
        if (x < left[k]) left[k] = x; if (x > right[k]) right[k] = x
      }
    }
    END { for (k = 0; k < n; k++) print "height", bottom[k] - top[k] + 1, "width", right[k] - left[k] + 1 }'
}
timeout 30 "$wine" "$windows_build/tests/glyph_probe.exe" | tr -d '\r' >"$tmp/glyphs.txt"
[ "$(grep -c '^digit ' "$tmp/glyphs.txt")" -eq 5 ] || fail "the glyph probe printed: $(cat "$tmp/glyphs.txt")"
shoot "$wid" || fail "no screenshot"
tile_regions=()
for cell in 0 1 2 3 4 5; do
  x=$((195 + cell % 3 * 40)); y=$((100 + cell / 3 * 40))
  [ "$(rgb_at $((x + 3)) $((y + 3)))" = "$yellow" ] && tile_regions+=($((x + 1)) $((y + 1)) $((x + 38)) $((y + 38)))
done
[ "${#tile_regions[@]}" -eq 20 ] || fail "the first picture does not show five tiles"
expected=$(sed -n 's/^digit [1-5] //p' "$tmp/glyphs.txt" | sort | xargs)
shown=$(ink_boxes "${tile_regions[@]}" | sort | xargs)
[ "$shown" = "$expected" ] ||
  fail "the tile digits' ink boxes are '$shown', not those of the system's 14-point bold MS Sans Serif: '$expected'"
# Inside the Reset button (10, 12, 75 x 25), clear of its edges and of the focus rectangle.
expected=$(sed -n 's/^label Reset //p' "$tmp/glyphs.txt")
shown=$(ink_boxes 14 16 80 32)
[ "$shown" = "$expected" ] || fail "the label Reset's ink box is '$shown', not that of the controls' font: '$expected'"

go=(47 76); visible=(20 122); speed=(47 150)
click "${go[@]}"
timeout 5 xdotool windowminimize --sync "$wid" || fail "could not minimise the window"
timeout 5 xdotool windowactivate --sync "$wid" || fail "could not restore the window"
restored_ok() {
  shoot "$wid" || { last="no screenshot"; return 1; }
  background_ok '@(panel*|slack-*)'
}
within 50 restored_ok || fail "picture after restoring: $last"
click "${visible[@]}"
run_to_goal || fail "no run reached the goal (title '$(title)')"
within 50 goal_layout_ok "$wid" || fail "the goal layout is not on screen: $last"
lap "Go until the goal"

error_box_for abc || fail "$last"
# The system's error icon, a red disc, in the box.
box_icon_ok() {
  xwd -id "$box" -silent >"$tmp/box.xwd" 2>/dev/null && convert "xwd:$tmp/box.xwd" -depth 8 "rgb:$tmp/box.rgb" 2>/dev/null &&
    [ "$(od -An -tu1 -v -w3 "$tmp/box.rgb" | awk '$1 > 150 && $2 < 90 && $3 < 90 { n++ } END { print n + 0 }')" -ge 100 ]
}
within 50 box_icon_ok || fail "the message box shows no error icon"
# The box disables its owner, the main window, while it is up.
style=$(timeout 30 "$wine" "$windows_build/tests/window_probe.exe" | tr -d '\r' | sed -n 's/^style //p')
[ "$style" = 1cca0000 ] || fail "the main window's style under the box is '$style', not disabled (1cca0000)"
click 47 24  # Reset, under the box
sleep 0.3
[ "$(title)" = "Goal achieved!" ] || fail "a click on Reset reached the window under its box"
xdotool key --clearmodifiers Return
within 50 box_gone || fail "the message box did not go away on Return"
sleep 0.3
[ "$(title)" = "Goal achieved!" ] || fail "the title changed to '$(title)' after a speed that is no number"
lap "a speed that is no number"
close_program
lap "the program closed"

# ---- Closes in the middle of runs ----
# Closed again and again while a run goes on with Visible ticked, at the speed 1e6, at which the tiles
# creep a pixel a second and never reach the goal: the worker is in its batches and redraws, and the
# window's thread takes the state lock as it closes. Every close, by Alt+F4 or by the window manager's close
# button, must end the program with exit code 0: a worker left asleep would keep it alive for its 10 s limit
# and then end it with exit code 1. How long each close took is reported, not judged.
RANDOM=24  # the moments of the closes
closes=24
# Clicks the close button at the right end of the window manager's title bar: its buttons are squares of
# the title bar's height, so the last one's centre is half that height from the frame's top and right edges.
close_button() {
  local cx cy top
  read -r cx cy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { print x, $4 }')
  top=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  [ -n "$cx" ] && [ -n "$top" ] || fail "no frame round the window"
  xdotool mousemove $((cx + 444 - top / 2)) $((cy - top / 2)) click 1
}
# What the system says of the window: the Go/Stop button's label and the title.
go_label() { timeout 30 "$wine" "$windows_build/tests/window_probe.exe" | tr -d '\r' | sed -n 's/^control Button "\(Go\|Stop\)" .*/\1/p'; }
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
# For start_lasting_run.
reset=(47 24)
running() { [ "$(go_label)" = Stop ] && [ "$(title)" = " Vexlora" ]; }
at_goal() { [ "$(title)" = "Goal achieved!" ]; }
times=()
for ((i = 1; i <= closes; i++)); do
  start_program "$windows_build/vexlora.exe"
  within 100 framed || fail "close $i: the window manager did not frame the window"
  within 100 picture_ok || fail "close $i: first picture: $last"
  click "${speed[@]}"
  xdotool key --clearmodifiers Home shift+End
  xdotool type --delay 20 "1e6"
  # Dealt again should the deal be the goal layout itself.
  start_lasting_run || fail "close $i: no run under way (title '$(title)')"
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  if ((i % 2)); then
    how="Alt+F4"
    timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || fail "close $i: could not activate the window"
    began=$(date +%s%N)
    xdotool key --clearmodifiers alt+F4
  else
    how="the close button"
    began=$(date +%s%N)
    close_button
  fi
  # A watchdog ends a program that outlives its own limit for the worker; wait returns the moment it ends.
  (sleep 15; kill -KILL "$pid" 2>/dev/null) &
  watchdog=$!
  wait "$pid"
  rc=$?
  ms=$((($(date +%s%N) - began) / 1000000))
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  pid=""
  [ "$rc" -eq 0 ] || fail "close $i ($how, during a run): exit code $rc after $ms ms"
  times+=("$ms")
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
lap "$closes closes during runs, half by Alt+F4, half by the close button, each with exit code 0, in \
${sorted[0]} to ${sorted[closes - 1]} ms (median ${sorted[closes / 2]} ms)"

# ---- The installer ----
setup=$windows_build/vexlora-$version-setup.exe
[ -f "$setup" ] || fail "no installer $setup"
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Vexlora
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Vexlora.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexlora'
timeout 60 "$wine" "$setup" /S >"$tmp/setup.log" 2>&1 || fail "the installer failed"
[ -f "$installed/vexlora.exe" ] && [ -f "$installed/uninstall.exe" ] || fail "the installer put no program into Program Files"
cmp -s "$installed/vexlora.exe" "$windows_build/vexlora.exe" || fail "the installed program is not the one built"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
timeout 30 "$wine" reg query "$key" >"$tmp/reg.txt" 2>&1 || fail "no uninstall entry: $(cat "$tmp/reg.txt")"
tr -d '\r' <"$tmp/reg.txt" >"$tmp/reg"
for value in "DisplayName REG_SZ Vexlora" "DisplayVersion REG_SZ $version" "Publisher REG_SZ Vexlora developers" \
  'DisplayIcon REG_SZ C:\\Program Files\\Vexlora\\vexlora.exe,0' \
  'UninstallString REG_SZ "C:\\Program Files\\Vexlora\\uninstall.exe"'; do
  grep -qF "$(sed 's/\\\\/\\/g' <<<"$value")" < <(awk '{ $1 = $1; print }' "$tmp/reg") || fail "the uninstall entry lacks '$value'"
done
size=$(awk '$1 == "EstimatedSize" { print $3 }' "$tmp/reg")
[ -n "$size" ] && [ $((size)) -ge 100 ] || fail "the uninstall entry's EstimatedSize is '$size'"
lap "installed silently"
start_program 'C:\Program Files\Vexlora\vexlora.exe'
within 100 picture_ok || fail "the installed program's first picture: $last"
close_program
lap "the installed program ran"
timeout 60 "$wine" "$installed/uninstall.exe" /S >"$tmp/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself in the temporary folder, so that it can remove itself.
removed() {
  [ ! -e "$installed" ] && [ ! -e "$shortcut" ] && ! "$wine" reg query "$key" >/dev/null 2>&1
}
within 300 removed || fail "the uninstaller left: $(ls "$installed" 2>/dev/null | xargs) $([ -e "$shortcut" ] && echo shortcut)"
lap "uninstalled silently"

# ---- Nothing left ----
timeout 20 "$wineserver" -k >/dev/null 2>&1
timeout 20 "$wineserver" -w >/dev/null 2>&1
none_left() { [ -z "$(prefix_processes)" ]; }
within 100 none_left || fail "processes left in the prefix: $(prefix_processes)"
lap "the wineserver ended, no process left"
echo "PASS"
