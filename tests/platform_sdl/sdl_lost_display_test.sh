#!/usr/bin/env bash
# When the X server goes away under the probe (a logout, a crashed server), the probe must end at once with
# exit code 1 and one line, never hang or spin on the dead connection, also when it is closing just then.
set -u
probe=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
tmp=$(mktemp -d)
server=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$server" ] && kill -9 "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
status=0

source "$(dirname "$0")/../shell_helpers.sh"

# name | signal sent to the probe just before the server is killed (none: the probe is idle) | exit codes allowed
cases=(
  "idle|none|1"
  "closing on SIGTERM|TERM|0 1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name signal allowed <<<"$c"
  rm -f "$tmp/display"
  # The server picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  server=$!
  within 100 test -s "$tmp/display" || { echo "FAIL ($name): Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n 1 "$tmp/display")"
  "$probe" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  timeout 10 xdotool search --sync --onlyvisible --name '^Vexlora probe$' >/dev/null 2>&1 ||
    { echo "FAIL ($name): no window appeared"; exit 1; }
  [ "$signal" != none ] && kill -s "$signal" "$pid"
  kill -9 "$server"
  wait "$server" 2>/dev/null
  server=""
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  if ! within 50 gone; then
    echo "FAIL ($name): the probe still runs 5 s after the server went away"; status=1
    kill -9 "$pid"
    pid=""
    continue
  fi
  wait "$pid"
  rc=$?
  pid=""
  if [[ " $allowed " != *" $rc "* ]]; then
    echo "FAIL ($name): exit code $rc, allowed: $allowed"; cat "$tmp/err"; status=1
  elif [ "$rc" -eq 1 ] && [ "$(cat "$tmp/err")" != "lost the connection to the display" ]; then
    echo "FAIL ($name): wanted the one line 'lost the connection to the display', got:"; cat "$tmp/err"; status=1
  else
    echo "ok ($name): exit code $rc"
  fi
done
exit $status
