#!/usr/bin/env bash
# Runs a shell command on a Wayland-only desktop for measuring: weston inside a virtual X server, the command
# given WAYLAND_DISPLAY and no DISPLAY. The command is expanded once weston is up:
#   tests/e2e_wayland/on_weston.sh 'build/tests/e2e_x11/vexlora_measure $(date +%s%N)'
set -u
tmp=$(mktemp -d)
server="" compositor=""
stop() {
  [ -n "$compositor" ] && kill "$compositor" && wait "$compositor"
  [ -n "$server" ] && kill "$server"
  rm -rf "$tmp"
}
trap stop EXIT
source "$(dirname "$0")/../shell_helpers.sh"
start_xvfb "$weston_screen" || { echo "Xvfb did not start"; exit 1; }
start_weston || { echo "weston did not start"; exit 1; }
env -u DISPLAY WAYLAND_DISPLAY="$wayland" bash -c "$1"
