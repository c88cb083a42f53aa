#!/usr/bin/env bash
# Memory, threads and idle CPU of a program with its window open, on a virtual X server with a window manager,
# or with "wayland" on weston inside one, the program given WAYLAND_DISPLAY only:
#   tests/platform_sdl/measure_idle.sh build/app/vexlora " Vexlora" [seconds [wayland]]
# Not a test: it reports numbers (VmRSS, threads, utime+stime over the idle interval from /proc).
set -u
program=$1
title=$2
seconds=${3:-10}
desktop=${4:-x11}

source "$(dirname "$0")/../shell_helpers.sh"
if [ "$desktop" = x11 ] && [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  under_xvfb $((seconds + 60)) "$0" "$@"
  exit
fi

tmp=$(mktemp -d)
pid="" wm="" server="" compositor=""
trap 'kill $pid $wm $compositor 2>/dev/null; sleep 0.2; kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
if [ "$desktop" = wayland ]; then
  start_xvfb "$weston_screen" || { echo "Xvfb did not start"; exit 1; }
  start_weston || { echo "weston did not start"; exit 1; }
  env -u DISPLAY WAYLAND_DISPLAY="$wayland" "$program" >/dev/null 2>&1 &
  pid=$!
  titled() { grep -qF "set_title(\"$title\")" "$tmp/weston.log"; }
  within 100 titled || { echo "no window titled '$title'"; exit 1; }
else
  start_window_manager || echo "openbox did not answer; measuring anyway"
  "$program" >/dev/null 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || { echo "no window titled '$title'"; exit 1; }
fi
sleep 2  # start-up settles

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(date +%s%N)
c0=$(ticks)
declare -A before
for t in /proc/$pid/task/*; do before[$t]=$(awk '{print $14 + $15}' "$t/stat"); done
sleep "$seconds"
c1=$(ticks)
t1=$(date +%s%N)

echo "program: $program ($desktop)"
field() { awk -v f="$1" '$1 == f {print $2, $3}' "$2"; }
echo "resident memory: $(field VmRSS: /proc/$pid/status) (peak $(field VmHWM: /proc/$pid/status))"
echo "proportional set size: $(field Pss: /proc/$pid/smaps_rollup), of it anonymous: $(field Pss_Anon: /proc/$pid/smaps_rollup)"
echo "threads: $(awk '/Threads/ {print $2}' /proc/$pid/status)"
awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) \
  'BEGIN { printf "idle CPU: %d ticks of 1/%d s in %.1f s = %.3f%% of a core\n", c, hz, ns / 1e9, 100 * c / hz / (ns / 1e9) }'
for t in /proc/$pid/task/*; do
  echo "  thread $(basename "$t"): $(( $(awk '{print $14 + $15}' "$t/stat") - ${before[$t]:-0} )) ticks"
done
