#!/usr/bin/env bash
# Vexlora's one entry point for people and CI:
#   ./dev.sh run        install what building and running need, build the program alone, start it
#   ./dev.sh install    the same build, installed into /usr/local with its menu entry, icons and manual page
#   ./dev.sh uninstall  remove what ./dev.sh install put there
#   ./dev.sh package    the same build as a Debian package, build-run/vexlora_<version>_<arch>.deb
#   ./dev.sh test       install what is missing, build, run every test: plainly, then under
#                       AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded ones under ThreadSanitizer
#   ./dev.sh quick      only the plain build and its tests
#   ./dev.sh windows    the Windows program, cross-compiled with mingw-w64 into build-windows/: vexlora.exe,
#                       vexlora-<version>-windows-x64.zip and the installer vexlora-<version>-setup.exe
#   ./dev.sh arm64      cross-compile the program, the board's and the motion's tests and the measuring programs
#                       for 64-bit ARM into build-arm64/; run the tests under qemu-aarch64, and the program there
#                       on a virtual X server beside the x86 one (also part of ./dev.sh test)
#   ./dev.sh stats [N]  how long a run takes, over N deals (10,000): docs/goal_stats.svg and its figures
#   ./dev.sh deps       only install what is missing for all of the above
#   ./dev.sh web        build the browser build into build-web/ and serve it on http://127.0.0.1:8765/
#   ./dev.sh web-build  only build it
#   ./dev.sh web-test   only the browser build's tests (part of ./dev.sh test)
set -euo pipefail
cd "$(dirname "$0")"

# Building and running the program.
RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  libwayland-dev libdecor-0-dev libdecor-0-plugin-1-cairo libxkbcommon-dev
)
# Making the Debian package: its dependencies are read from the program's libraries.
PACKAGE_PACKAGES=(dpkg-dev file)
# The picture of how long a run takes, on top of building.
STATS_PACKAGES=(gnuplot-nox)
# Testing, on top of both.
TEST_PACKAGES=(
  "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" make
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox imagemagick x11-apps x11-utils x11-xserver-utils locales libxdamage-dev libxtst-dev
  weston procps desktop-file-utils appstream
  "${STATS_PACKAGES[@]}" lintian
  clang libclang-rt-14-dev
)
# The Windows program: the cross compiler with POSIX threads (std::thread), GoogleTest's source for the
# cross-built tests, Wine (64-bit only: the installer is a 64-bit one) to run them, NSIS and zip to package.
WINDOWS_PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix googletest nsis zip unzip wine wine64)
TEST_PACKAGES+=("${WINDOWS_PACKAGES[@]}")

# The browser build: Debian's emscripten, offline with its own frozen cache (its tools run on node and need
# node-acorn), the desktop's font and PNG libraries for what the page takes from the desktop at build time,
# GoogleTest's source for the tests, Chromium for the page's test. npm comes with some builds of nodejs and
# is a package of its own in others (see web_npm).
WEB_PACKAGES=(
  g++ cmake ninja-build pkg-config python3
  emscripten node-acorn nodejs chromium googletest
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
)
WEB_TOOLS_DIR=build-wasm/host
WEB_BUILD_DIR=build-wasm/em
WEB_SITE_DIR=build-web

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

WINDOWS_DIR=build-windows
windows_build() {
  [ -f "$WINDOWS_DIR/CMakeCache.txt" ] ||
    cmake -S . -B "$WINDOWS_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release \
      -DVEXLORA_WITH_SDL=OFF -DVEXLORA_WITH_BENCH=OFF >/dev/null
  cmake --build "$WINDOWS_DIR" -j "$(nproc)"
}

# The Windows build under Wine, on its own X server and Wine prefix; the trajectory is compared with build/'s.
windows_tests() {
  echo "== Windows, under Wine"
  windows_build
  cmake --build build --target trajectory -j "$(nproc)"
  timeout 900 tests/windows/wine_tests.sh "$WINDOWS_DIR" build
}

# Emscripten's JavaScript tools find acorn among Debian's node modules only through NODE_PATH.
web_env() {
  export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
}

web_npm() {
  command -v npm >/dev/null || install_missing npm
}

web_build() {  # web_build ON|OFF (the tests too)
  web_env
  # What the page takes from the desktop: the glyphs of the program's fonts and the icon's pictures.
  [ -f "$WEB_TOOLS_DIR/CMakeCache.txt" ] ||
    cmake -G Ninja -S . -B "$WEB_TOOLS_DIR" -DCMAKE_BUILD_TYPE=Release -DVEXLORA_WITH_SDL=OFF \
      -DVEXLORA_WITH_TESTS=OFF -DVEXLORA_WITH_BENCH=OFF >/dev/null
  cmake --build "$WEB_TOOLS_DIR" --target site_assets
  "$WEB_TOOLS_DIR/web/site_assets" build-wasm/assets
  emcmake cmake -G Ninja -S . -B "$WEB_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DVEXLORA_WEB_ASSETS="$PWD/build-wasm/assets" -DVEXLORA_SITE_DIR="$PWD/$WEB_SITE_DIR" \
    -DVEXLORA_WITH_TESTS="$1" >/dev/null
  cmake --build "$WEB_BUILD_DIR" -j "$(nproc)"
}

web_tests() {
  echo "== Browser build: the board and motion tests under node, the page in Chromium"
  install_missing "${WEB_PACKAGES[@]}"
  web_npm
  web_build ON
  # playwright-core drives Debian's Chromium; no browser of its own is downloaded.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
  run_ctest "$WEB_BUILD_DIR"
}

# The cross build for 64-bit ARM, whose long double is not the x87 type: the motion runs on the software
# extended type there and its tests check it against the trajectories recorded from the x86 hardware type; the
# program itself runs under the emulator, beside the x86 program on X11 and on weston. The target's libraries
# are Debian's arm64 packages (multiarch), installed beside the native ones: each is Multi-Arch: same and takes
# its native twin's version. What only the build machine runs (wayland-scanner, protocol files, fonts) is the
# native packages'. The emulator uses the arm64 C library (libc6:arm64); pkg-config for the target is
# pkgconf:arm64's; the Wayland libraries are those that a backend of the window layer may call, and the
# decorations' plugin is what the program loads on Wayland.
ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user libc6:arm64 pkgconf:arm64 libgtest-dev:arm64 libbenchmark-dev:arm64
  libsdl2-dev:arm64 libfreetype-dev:arm64 libfontconfig-dev:arm64 libpng-dev:arm64
  libwayland-dev:arm64 libxkbcommon-dev:arm64 libdecor-0-dev:arm64
  libdecor-0-plugin-1-cairo:arm64
)
# The arm64 program's tests on the build machine: the x86 program, an X server, a window manager, weston.
ARM64_TEST_PACKAGES=("${RUN_PACKAGES[@]}" xvfb xauth xdotool openbox imagemagick x11-apps x11-utils weston)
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
  install_missing "${ARM64_TEST_PACKAGES[@]}"
}
arm64_tests() {
  echo "== arm64: cross build, its tests and the program under qemu-aarch64"
  install_arm64
  # The x86 program whose first picture the arm64 one must show: the one ./dev.sh run builds.
  build_program vexlora
  build build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEXLORA_WINDOWLESS=OFF -DVEXLORA_WITH_SDL=ON -DVEXLORA_X86_PROGRAM="$PWD/$RUN_DIR/app/vexlora"
  run_ctest build-arm64
}

case "${1:-}" in
  deps)
    install_missing "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    web_npm
    install_arm64
    ;;
  web-build)
    install_missing "${WEB_PACKAGES[@]}"
    web_build OFF
    echo "the site is in $WEB_SITE_DIR/"
    ;;
  web-test)
    web_tests
    ;;
  web)
    install_missing "${WEB_PACKAGES[@]}"
    web_build OFF
    exec python3 web/serve.py --port 8765 "$WEB_SITE_DIR"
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
  stats)
    install_missing "${RUN_PACKAGES[@]}" "${STATS_PACKAGES[@]}"
    # goal_stats alone, optimised as the program is, in a folder of its own.
    [ -f build-stats/CMakeCache.txt ] ||
      cmake -G Ninja -S . -B build-stats -DCMAKE_BUILD_TYPE=Release -DVEXLORA_WITH_TESTS=OFF -DVEXLORA_WITH_SDL=OFF \
        >/dev/null
    cmake --build build-stats --target goal_stats
    # About 1.3 million steps a deal on average: some 37 minutes of processor time for 10,000 deals, spread
    # over every processor.
    bench/goal_stats_plot.sh build-stats/bench/goal_stats "${2:-10000}" 20000000 docs/goal_stats.svg
    echo "drawn: docs/goal_stats.svg"
    ;;
  windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    windows_build
    ls "$WINDOWS_DIR"/vexlora.exe "$WINDOWS_DIR"/vexlora-*-windows-x64.zip "$WINDOWS_DIR"/vexlora-*-setup.exe
    ;;
  quick)
    install_missing "${TEST_PACKAGES[@]}"
    plain_tests
    ;;
  test)
    install_missing "${TEST_PACKAGES[@]}"
    plain_tests
    windows_tests
    sanitizer_tests
    arm64_tests
    web_tests
    ;;
  arm64)
    arm64_tests
    ;;
  *)
    echo "usage: ./dev.sh run | install | uninstall | package | windows | stats | test | quick | arm64 | deps | web | web-build | web-test" >&2
    exit 2
    ;;
esac
