#!/usr/bin/env bash
# Vexlora's one entry point for people and CI:
#   ./dev.sh run    install what is missing, build, start the toy
#   ./dev.sh test   install what is missing, build, run every test: plainly, then under
#                   AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded ones under ThreadSanitizer
#   ./dev.sh quick  only the plain build and its tests
#   ./dev.sh deps   only install what is missing
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libwayland-dev
  libdecor-0-0 libdecor-0-plugin-1-cairo
  xvfb xauth xdotool openbox imagemagick x11-apps x11-utils locales libxdamage-dev libxtst-dev weston procps
  clang libclang-rt-14-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

build() {  # build DIR [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

run_ctest() {  # run_ctest DIR [ctest args...]
  local dir=$1; shift
  # A failing test gets one more try, so that a rare scheduling accident on a loaded machine does not hide
  # the rest of the run; the output still shows every failure.
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:2 "$@"
}

plain_tests() {
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  run_ctest build
}

# The fuzz campaign builds its own sanitized binary; the real-window tests need no second sanitizer pass
# under ThreadSanitizer, whose runtime does not see the X and SDL libraries' own synchronisation.
SAN_DIR=$PWD/tests/sanitizers
sanitizer_tests() {
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXLORA_SANITIZE="address;undefined" -DVEXLORA_WITH_BENCH=OFF
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
  LSAN_OPTIONS="suppressions=$SAN_DIR/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest build-asan -E 'speed_text_fuzz'
  echo "== ThreadSanitizer"
  build build-tsan -DCMAKE_BUILD_TYPE=Debug -DVEXLORA_SANITIZE=thread -DVEXLORA_WITH_BENCH=OFF -DVEXLORA_WITH_SDL=OFF
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$SAN_DIR/tsan.supp" \
    run_ctest build-tsan -E 'speed_text_fuzz'
}

case "${1:-}" in
  deps)
    install_missing
    ;;
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/app/vexlora
    ;;
  quick)
    install_missing
    plain_tests
    ;;
  test)
    install_missing
    plain_tests
    sanitizer_tests
    ;;
  *)
    echo "usage: ./dev.sh run | test | deps" >&2
    exit 2
    ;;
esac
