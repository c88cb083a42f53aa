#!/usr/bin/env bash
# Runs a command for measuring inside a desktop session with the accessibility bus, as a screen reader user's
# session has it: a D-Bus session of its own in which at-spi2-core's bus launcher and registry start, with
# a runtime folder and home of its own. With "listening", a pyatspi client registers for the events a screen
# reader follows while the command runs, so that the bridge sends them. The command runs as given:
#   tests/atspi/on_accessibility_bus.sh [listening] tests/platform_sdl/measure_idle.sh build/app/vexlora " Vexlora" 20
set -u
listening=""
[ "${1:-}" = listening ] && { listening=yes; shift; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home GSETTINGS_BACKEND=memory
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
# The bus's and the registry's greetings are left out of what the command prints (its own output is through
# a pipe, so that it has all arrived when this ends, and its exit code is kept).
set -o pipefail
quietly() { "$@" 2> >(grep -v '^dbus-daemon\[[0-9]*\]' >&2) | { grep -v '^SpiRegistry daemon' || true; }; }
if [ -z "$listening" ]; then
  quietly dbus-run-session -- "$@"
  exit
fi
# The client keeps listening until the command has ended.
quietly dbus-run-session -- /usr/bin/python3 -c '
import subprocess, sys
import pyatspi
from gi.repository import GLib
pyatspi.Registry.registerEventListener(lambda e: None, "object:state-changed", "object:property-change",
                                       "object:text-changed", "object:children-changed", "window", "focus")
command = subprocess.Popen(sys.argv[1:])
GLib.child_watch_add(GLib.PRIORITY_DEFAULT, command.pid, lambda pid, status: pyatspi.Registry.stop())
pyatspi.Registry.start()
sys.exit(command.wait())
' "$@"
