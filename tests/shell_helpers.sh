# Shell helpers shared by the tests that drive a real X server; sourced, not run.

# Polls a command until it succeeds, at most $1 tenths of a second.
within() {
  local tenths=$1 i; shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
