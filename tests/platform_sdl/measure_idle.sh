#!/usr/bin/env bash
# Memory, threads and idle CPU of a program with its window open, on a virtual X server with a window manager:
#   tests/platform_sdl/measure_idle.sh build/app/vexlora " Vexlora" [seconds]
# Not a test: it reports numbers (VmRSS, threads, utime+stime over the idle interval from /proc).
set -u
program=$1
title=$2
seconds=${3:-10}

if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  exec env VEXLORA_IN_XVFB=1 timeout $((seconds + 60)) xvfb-run -a -n $((100 + RANDOM % 800)) \
    -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

source "$(dirname "$0")/../shell_helpers.sh"
start_window_manager || echo "openbox did not answer; measuring anyway"
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid $wm 2>/dev/null' EXIT
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$wid" ] || { echo "no window titled '$title'"; exit 1; }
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

echo "program: $program"
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/$pid/status) (peak $(awk '/VmHWM/ {print $2, $3}' /proc/$pid/status))"
echo "threads: $(awk '/Threads/ {print $2}' /proc/$pid/status)"
awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) \
  'BEGIN { printf "idle CPU: %d ticks of 1/%d s in %.1f s = %.3f%% of a core\n", c, hz, ns / 1e9, 100 * c / hz / (ns / 1e9) }'
for t in /proc/$pid/task/*; do
  echo "  thread $(basename "$t"): $(( $(awk '{print $14 + $15}' "$t/stat") - ${before[$t]:-0} )) ticks"
done
