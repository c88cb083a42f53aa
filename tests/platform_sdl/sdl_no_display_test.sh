#!/usr/bin/env bash
# Where no display can be reached the program must not run unseen: it exits non-zero with one line that says why.
set -u
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# name | environment | the line must start with
cases=(
  "no display variable|-u DISPLAY -u WAYLAND_DISPLAY|no graphical display: set DISPLAY or WAYLAND_DISPLAY"
  "empty display variables|DISPLAY= WAYLAND_DISPLAY=|no graphical display: set DISPLAY or WAYLAND_DISPLAY"
  "a display nobody serves|-u WAYLAND_DISPLAY DISPLAY=:917|no graphical display:"
  "the off-screen driver asked for|-u WAYLAND_DISPLAY DISPLAY=:917 SDL_VIDEODRIVER=offscreen|no graphical display:"
  "the dummy driver asked for|-u WAYLAND_DISPLAY DISPLAY=:917 SDL_VIDEODRIVER=dummy|no graphical display:"
  "a Wayland display nobody serves|-u DISPLAY XDG_RUNTIME_DIR=$tmp WAYLAND_DISPLAY=wayland-vexlora-none|no graphical display:"
  "a Wayland socket path that is no socket|-u DISPLAY WAYLAND_DISPLAY=$tmp/none|no graphical display:"
  "a relative Wayland display without XDG_RUNTIME_DIR|-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0|no graphical display:"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name envs want <<<"$c"
  # shellcheck disable=SC2086  # the environment list is split on purpose
  timeout 10 env $envs "$program" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  lines=$(cat "$tmp/out" "$tmp/err" | wc -l)
  line=$(cat "$tmp/err")
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ]; then
    echo "FAIL ($name): exit code $rc"; status=1
  elif [ "$lines" -ne 1 ] || [ "${line#"$want"}" = "$line" ]; then
    echo "FAIL ($name): wanted one line on stderr starting '$want', got:"; cat "$tmp/out" "$tmp/err"; status=1
  else
    echo "ok ($name): $line"
  fi
done
exit $status
