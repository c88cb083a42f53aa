#!/usr/bin/env bash
# Without an accessibility bus the program starts as it always has: with no session bus at all, with a session
# bus address that leads nowhere, with a session bus that offers no accessibility bus, and with assistive
# technology turned off (NO_AT_BRIDGE=1) on a session that would offer one. Each time the window shows its
# title, the program writes nothing, starts no process (no bus of its own, and no accessibility bus it would
# have asked for) and ends with exit code 0 when the window manager closes it.
#   vexlora_without_bus_test.sh PROGRAM NET_CLOSE_WINDOW
set -u
program=$1
net_close=$2

source "$(dirname "$0")/../shell_helpers.sh"
if [ -z "${VEXLORA_IN_XVFB:-}" ]; then
  for tool in xvfb-run openbox xdotool dbus-daemon dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  under_xvfb 120 "$0" "$@"
  exit
fi

begin_window_test
fail() { echo "FAIL: $*"; [ -s "$tmp/out" ] && sed 's/^/vexlora: /' "$tmp/out"; exit 1; }
start_window_manager || fail "openbox did not start"
export HOME=$tmp/home GSETTINGS_BACKEND=memory
mkdir -p "$HOME"

# A session bus that knows no service at all.
cat >"$tmp/bare-session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

# Runs the program in a session of its own with the environment given (env's arguments), closes it with the
# window manager's close, and checks what it did; $1 names the case.
run_case() {
  local name=$1 sid rc extra; shift
  setsid env "$@" "$program" >"$tmp/out" 2>&1 &
  pid=$!
  sid=$pid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || fail "$name: no window titled ' Vexlora' appeared"
  "$net_close" "$wid"
  exited() { ! kill -0 "$pid" 2>/dev/null; }
  within 50 exited || fail "$name: the program did not end after its window was closed"
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "$name: the program ended with $rc"
  [ ! -s "$tmp/out" ] || fail "$name: the program wrote something"
  [ -z "$(pgrep -s "$sid")" ] || fail "$name: processes left behind: $(pgrep -a -s "$sid" | tr '\n' ';')"
  echo "ok: $name"
}

# A bus of the test's own, in a process session of its own: its address in $address, its pid (the session's)
# in $bus. The close reached the program only through its waits, the first of which would have brought the
# bridge up: a service the bus started for it by then is in that session.
bus=""
start_bus() {
  rm -f "$tmp/address"
  setsid dbus-daemon "$@" --nofork --print-address=3 3>"$tmp/address" >/dev/null 2>&1 &
  bus=$!
  within 50 test -s "$tmp/address" || fail "dbus-daemon $* did not start"
  address=$(head -n 1 "$tmp/address")
}
stop_bus() {
  local started
  started=$(pgrep -s "$bus" | grep -vx "$bus" | xargs)
  [ -z "$started" ] || fail "$1: the session bus started $(ps -o args= -p "${started// /,}" | xargs)"
  pkill -s "$bus"
  wait "$bus" 2>/dev/null
  bus=""
}
trap '[ -n "$bus" ] && pkill -s "$bus"; end_window_test' EXIT

mkdir -m 700 "$tmp/runtime"
run_case "no session bus" -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp/runtime"
run_case "a session bus address that leads nowhere" -u AT_SPI_BUS_ADDRESS \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/nothing-listens-here" XDG_RUNTIME_DIR="$tmp/runtime"
start_bus --config-file="$tmp/bare-session.conf"
run_case "a session bus without an accessibility bus" -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS="$address" \
  XDG_RUNTIME_DIR="$tmp/runtime"
stop_bus "a session bus without an accessibility bus"
# The standard session bus, which would start at-spi2-core's bus launcher when asked: nobody asks.
start_bus --session
run_case "assistive technology turned off" -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS="$address" \
  XDG_RUNTIME_DIR="$tmp/runtime" NO_AT_BRIDGE=1
stop_bus "assistive technology turned off"
echo "PASS"
