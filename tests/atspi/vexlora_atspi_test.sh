#!/usr/bin/env bash
# The real program before an AT-SPI client, as a screen reader meets it (vexlora_atspi.py, with pyatspi), on a
# desktop of its own: a virtual X server with a window manager, or weston inside one (wayland), and a D-Bus
# session of its own in which at-spi2-core's bus launcher and registry start as on a desktop. Everything lives
# in a scratch folder (runtime folder, home) and on a display number the X server picks: another copy of
# the suite on the same machine shares nothing with it. Afterwards no process of that session is left.
# With "orca", Orca itself is the client, on X11 (vexlora_orca.py).
#   vexlora_atspi_test.sh PROGRAM NET_CLOSE_WINDOW [x11|wayland|orca]
set -u
program=$1
net_close=$2
mode=${3:-x11}
here=$(dirname "$0")

for tool in Xvfb openbox xwininfo dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "$mode" != wayland ] || command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
client=$here/vexlora_atspi.py
isolate=()
if [ "$mode" = orca ]; then
  command -v orca >/dev/null || { echo "SKIP: orca is not installed"; exit 77; }
  client=$here/vexlora_orca.py
  # Orca refuses to start while another Orca of the same user runs anywhere on the machine (and --replace
  # would end that one): in a process namespace of its own it sees only the Orca of this test.
  for isolate in "unshare --pid --fork --mount-proc" "unshare --user --map-root-user --pid --fork --mount-proc" ""; do
    [ -n "$isolate" ] && $isolate true 2>/dev/null && break
  done
  [ -n "$isolate" ] || { echo "SKIP: no process namespace can be made here, and Orca would see other Orcas"; exit 77; }
  read -r -a isolate <<<"$isolate"
fi
# Debian's pyatspi is a module of Debian's own Python.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

source "$here/../shell_helpers.sh"
tmp=$(mktemp -d)
server="" wm="" compositor="" session=""
cleanup() {
  [ -n "$session" ] && pkill -KILL -s "$session" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/program.out" ] && sed 's/^/vexlora: /' "$tmp/program.out"; exit 1; }

if [ "$mode" = wayland ]; then
  start_xvfb "$weston_screen" || fail "Xvfb did not start"
  start_weston || fail "weston did not start"
  export WAYLAND_DISPLAY=$wayland
  unset DISPLAY
  # Under AddressSanitizer, as in the Wayland end-to-end test: SDL's Wayland driver and the decorations keep
  # allocations for the life of the process that the leak scan cannot tell apart; the X11 run scans.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  client_args=(--wayland)
else
  start_xvfb || fail "Xvfb did not start"
  start_window_manager || fail "openbox did not start"
  export XDG_RUNTIME_DIR=$tmp/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  client_args=()
fi
# A session's own folders, and no settings daemon to reach: the bus launcher reads its settings from memory.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_HOME=$tmp/home/.local
mkdir -p "$HOME"
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE
export NET_CLOSE_WINDOW=$net_close VEXLORA_TEST_TMP=$tmp

# In a process session of its own: the bus, the services it starts and the client, all found again below.
setsid "${isolate[@]}" timeout 240 dbus-run-session -- "$python" "$client" "$program" "${client_args[@]}" \
  >"$tmp/client.out" 2>&1 &
session=$!
wait "$session"
rc=$?
grep -v '^dbus-daemon\[[0-9]*\]' "$tmp/client.out" | grep -v '^SpiRegistry daemon is running'
[ "$rc" -eq 0 ] || fail "the client failed (exit code $rc)"
# The bus launcher and the registry end with the session's bus.
gone() { ! pgrep -s "$session" >/dev/null; }
within 100 gone || fail "left running after the session: $(pgrep -a -s "$session" | tr '\n' ';')"
session=""
echo "PASS"
