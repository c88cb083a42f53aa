#!/usr/bin/env bash
# Vexlora's one entry point for people and CI:
#   ./dev.sh run        install what building and running need, build the program alone, start it
#   ./dev.sh install    the same build, installed into /usr/local with its menu entry, icons and manual page
#   ./dev.sh uninstall  remove what ./dev.sh install put there
#   ./dev.sh package    the same build as a Debian package, build-run/vexlora_<version>_<arch>.deb
#   ./dev.sh test       install what is missing, build, run every test: plainly, then under
#                       AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded ones under ThreadSanitizer
#   ./dev.sh quick      only the plain build and its tests
#   ./dev.sh arm64      cross-compile the board, the motion, their tests and measuring programs for 64-bit ARM
#                       into build-arm64/ and run the tests under qemu-aarch64 (also part of ./dev.sh test)
#   ./dev.sh deps       only install what is missing for all of the above
set -euo pipefail
cd "$(dirname "$0")"

# Building and running the program.
RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  libwayland-dev libdecor-0-0 libdecor-0-plugin-1-cairo
)
# Making the Debian package: its dependencies are read from the program's libraries.
PACKAGE_PACKAGES=(dpkg-dev file)
# Testing, on top of both.
TEST_PACKAGES=(
  "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" make
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox imagemagick x11-apps x11-utils x11-xserver-utils locales libxdamage-dev libxtst-dev
  weston procps desktop-file-utils appstream
  clang libclang-rt-14-dev
)

# The program alone, optimised, in a folder of its own: switching between running and testing rebuilds nothing.
RUN_DIR=build-run

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    # A Debian installed with a root password gives its users no sudo.
    echo "./dev.sh: this step needs root ($1): run it as root, or install sudo and add yourself to the sudo group" >&2
    exit 1
  fi
}

install_missing() {  # install_missing PACKAGE...
  local missing=() p
  local -A installed=()
  while read -r p; do installed[$p]=1; done < <(
    dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | awk '/ install ok installed$/ { print $1 }')
  for p in "$@"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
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
  # No second tries: a test that fails once has found a fault, in the program or in the test.
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
}

build_program() {  # build_program [TARGET]
  # Ninja keeps both cores busy where make would wait for each library before compiling the next.
  [ -f "$RUN_DIR/CMakeCache.txt" ] ||
    cmake -G Ninja -S . -B "$RUN_DIR" -DCMAKE_BUILD_TYPE=Release -DVEXLORA_WITH_TESTS=OFF -DVEXLORA_WITH_BENCH=OFF \
      -DVEXLORA_PRECOMPILE_HEADERS=ON >/dev/null
  cmake --build "$RUN_DIR" -j "$(nproc)" ${1:+--target "$1"}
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

# The cross build for 64-bit ARM, whose long double is not the x87 type: the motion runs on the software
# extended type there and its tests check it against the trajectories recorded from the x86 hardware type.
# The target's GoogleTest and Google Benchmark are Debian's arm64 packages, installed beside the native ones.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libbenchmark-dev:arm64)
install_arm64() {
  local missing=() p
  for p in "${ARM64_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q ' installed$' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}
arm64_tests() {
  echo "== arm64: cross build, tests under qemu-aarch64"
  install_arm64
  build build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEXLORA_WINDOWLESS=ON -DVEXLORA_WITH_SDL=OFF
  run_ctest build-arm64
}

case "${1:-}" in
  deps)
    install_missing "${TEST_PACKAGES[@]}"
    install_arm64
    ;;
  run)
    install_missing "${RUN_PACKAGES[@]}"
    build_program vexlora
    exec "./$RUN_DIR/app/vexlora"
    ;;
  install)
    install_missing "${RUN_PACKAGES[@]}"
    build_program
    as_root cmake --install "$RUN_DIR"
    echo "installed into /usr/local: start Vexlora from the desktop's menu (Games) or with 'vexlora'"
    ;;
  uninstall)
    manifest=$RUN_DIR/install_manifest.txt
    [ -f "$manifest" ] || { echo "nothing to uninstall: ./dev.sh install has not run in this checkout" >&2; exit 1; }
    # The list names the files without the DESTDIR that a staged install may have been given.
    echo "removing:"
    awk -v root="${DESTDIR:-}" '{ print "  " root $0 }' "$manifest"
    awk -v root="${DESTDIR:-}" '{ print root $0 }' "$manifest" | as_root xargs -d '\n' rm -f --
    as_root rm -f "$manifest"
    ;;
  package)
    install_missing "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_program
    (cd "$RUN_DIR" && cpack -G DEB >/dev/null)
    ls "$RUN_DIR"/vexlora_*.deb
    ;;
  quick)
    install_missing "${TEST_PACKAGES[@]}"
    plain_tests
    ;;
  test)
    install_missing "${TEST_PACKAGES[@]}"
    plain_tests
    sanitizer_tests
    arm64_tests
    ;;
  arm64)
    arm64_tests
    ;;
  *)
    echo "usage: ./dev.sh run | install | uninstall | package | test | quick | arm64 | deps" >&2
    exit 2
    ;;
esac
