#!/usr/bin/env bash
# A thousand message boxes shown and answered on the real program, on a virtual X server of its own with a
# window manager, driven from outside: the program's resident memory after the last box is within 2 MB of what
# it was after the hundredth (a box left behind costs some 100 kB: 900 of them would be some 90 MB).
#   many_boxes_test.sh MANY_BOXES_PROBE PROGRAM [BOXES=1000]
set -u
probe=$1
program=$2
boxes=${3:-1000}
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../shell_helpers.sh"

tmp=$(mktemp -d)
server="" wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null; wait; rm -rf "$tmp"' EXIT
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
start_window_manager || { echo "FAIL: openbox did not start"; exit 1; }
timeout 280 "$probe" "$program" "$boxes" 2048
