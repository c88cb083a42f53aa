#!/usr/bin/env bash
# Vexlora's one entry point for people and CI:
#   ./dev.sh run        install what building and running need, build the program alone, start it
#   ./dev.sh install    the same build, installed into /usr/local with its menu entry, icons and manual page
#   ./dev.sh uninstall  remove what ./dev.sh install put there
#   ./dev.sh package    the same build as a Debian package, build-run/vexlora_<version>_<arch>.deb
#   ./dev.sh test       install what is missing, build, run every test: plainly, then under
#                       AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded ones under ThreadSanitizer
#   ./dev.sh quick      only the plain build and its tests (what they need: no Windows, browser or ARM tools)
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
# Each build folder's settings are a preset of CMakePresets.json, which the steps below name. Builds and test
# runs use every processor unless CMAKE_BUILD_PARALLEL_LEVEL or CTEST_PARALLEL_LEVEL says how many.
set -euo pipefail
cd "$(dirname "$0")"

# Building and running the program.
RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  libwayland-dev libdecor-0-dev libdecor-0-plugin-1-cairo libxkbcommon-dev
  libatk1.0-dev libatk-bridge2.0-dev
)
# Making the Debian package: its dependencies are read from the program's libraries.
PACKAGE_PACKAGES=(dpkg-dev file)
# The picture of how long a run takes, on top of building.
STATS_PACKAGES=(gnuplot-nox)
# Testing the Linux program, on top of both (./dev.sh quick): the tests start their own X servers, window
# manager, compositor and session bus, and need nothing else of the machine.
TEST_PACKAGES=(
  "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" make
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox imagemagick x11-apps x11-utils x11-xserver-utils locales libxdamage-dev libxtst-dev
  weston procps dbus-daemon desktop-file-utils appstream
  dbus at-spi2-core python3-pyatspi orca
  "${STATS_PACKAGES[@]}" lintian
  clang libclang-rt-14-dev
)
# The Windows program: the cross compiler with POSIX threads (std::thread), GoogleTest's source for the
# cross-built tests, Wine (64-bit only: the installer is a 64-bit one) to run them, NSIS and zip to package.
WINDOWS_PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix googletest nsis zip unzip wine wine64)

# The browser build: Debian's emscripten, offline with its own frozen cache (its tools run on node and need
# node-acorn, found through the web preset's NODE_PATH), the desktop's font and PNG libraries for what the page takes from the desktop at build time,
# GoogleTest's source for the tests, Chromium for the page's test. npm comes with some builds of nodejs and
# is a package of its own in others (see web_npm).
WEB_PACKAGES=(
  g++ cmake ninja-build pkg-config python3
  emscripten node-acorn nodejs chromium googletest
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
)
WEB_TOOLS_DIR=build-wasm/host  # the web-tools preset's folder
WEB_SITE_DIR=build-web          # the web preset's VEXLORA_SITE_DIR

# The program alone, optimised, in a folder of its own (the run preset): switching between running and
# testing rebuilds nothing.
RUN_DIR=build-run
BUILD_JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
TEST_JOBS=${CTEST_PARALLEL_LEVEL:-$(nproc)}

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

build() {  # build PRESET [cmake args...]: configured anew, then built
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$BUILD_JOBS"
}

run_ctest() {  # run_ctest PRESET [ctest args...]
  # No second tries: a test that fails once has found a fault, in the program or in the test.
  ctest --preset "$1" -j "$TEST_JOBS" "${@:2}"
}

build_program() {  # build_program [TARGET]
  # Ninja keeps both cores busy where make would wait for each library before compiling the next.
  [ -f "$RUN_DIR/CMakeCache.txt" ] || cmake --preset run >/dev/null
  cmake --build --preset run -j "$BUILD_JOBS" ${1:+--target "$1"}
}

plain_tests() {
  build plain
  run_ctest plain
}

# The fuzz campaign builds its own sanitized binary; the real-window tests need no second sanitizer pass
# under ThreadSanitizer, whose runtime does not see the X and SDL libraries' own synchronisation. The
# sanitizers' options are the asan and tsan test presets'.
sanitizer_tests() {
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  build asan
  run_ctest asan
  echo "== ThreadSanitizer"
  build tsan
  run_ctest tsan
}

WINDOWS_DIR=build-windows  # the windows preset's folder
windows_build() {
  [ -f "$WINDOWS_DIR/CMakeCache.txt" ] || cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$BUILD_JOBS"
}

# The Windows build under Wine, on its own X server and Wine prefix; the trajectory is compared with build/'s.
windows_tests() {
  echo "== Windows, under Wine"
  windows_build
  cmake --build --preset plain --target trajectory -j "$BUILD_JOBS"
  timeout 900 tests/windows/wine_tests.sh "$WINDOWS_DIR" build
}

web_npm() {
  command -v npm >/dev/null || install_missing npm
}

web_build() {  # web_build ON|OFF (the tests too)
  # What the page takes from the desktop: the glyphs of the program's fonts and the icon's pictures, into the
  # web preset's VEXLORA_WEB_ASSETS.
  [ -f "$WEB_TOOLS_DIR/CMakeCache.txt" ] || cmake --preset web-tools >/dev/null
  cmake --build --preset web-tools
  "$WEB_TOOLS_DIR/web/site_assets" build-wasm/assets
  # emcmake adds emscripten's toolchain file and node as the emulator that runs the tests.
  emcmake cmake --preset web -DVEXLORA_WITH_TESTS="$1" >/dev/null
  cmake --build --preset web -j "$BUILD_JOBS"
}

web_tests() {
  echo "== Browser build: the board and motion tests under node, the page in Chromium"
  install_missing "${WEB_PACKAGES[@]}"
  web_npm
  web_build ON
  # playwright-core drives Debian's Chromium; no browser of its own is downloaded.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
  run_ctest web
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
  libdecor-0-plugin-1-cairo:arm64 libatk1.0-dev:arm64 libatk-bridge2.0-dev:arm64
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
  # The x86 program whose first picture the arm64 one must show: the one ./dev.sh run builds (the arm64
  # preset's VEXLORA_X86_PROGRAM).
  build_program vexlora
  build arm64
  run_ctest arm64
}

case "${1:-}" in
  deps)
    install_missing "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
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
    [ -f build-stats/CMakeCache.txt ] || cmake --preset stats >/dev/null
    cmake --build --preset stats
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
    install_missing "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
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
