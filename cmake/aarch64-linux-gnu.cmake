# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The target's
# libraries come from Debian's arm64 packages installed side by side with the native ones (multiarch:
# libsdl2-dev:arm64, libgtest-dev:arm64 and the rest, listed in dev.sh); the programs and tests run under
# qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Where Debian keeps arm64 libraries and their CMake packages: /usr/lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The arm64 packages' own headers (SDL2's configuration, for one) lie in /usr/include/aarch64-linux-gnu, which
# the cross compiler does not search; after its own C library headers, so that those stay the ones it links.
set(CMAKE_C_FLAGS_INIT "-idirafter /usr/include/aarch64-linux-gnu")
set(CMAKE_CXX_FLAGS_INIT "-idirafter /usr/include/aarch64-linux-gnu")
# pkg-config for the target (from pkgconf:arm64) reads the arm64 packages' .pc files, not the native ones.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")
# ctest (and the discovery of GoogleTest cases) runs the target's programs through the emulator, with Debian's
# arm64 loader and C library (libc6:arm64, which every arm64 library package brings). Not with
# -L /usr/aarch64-linux-gnu: that gives only the loader of the cross compiler's copy (libc6-arm64-cross), which
# then takes libc.so.6 from /lib/aarch64-linux-gnu, of another build; with that mismatched pair a child that a
# program forks never gets past fork() (qemu-user 7.2, glibc 2.36-8cross1 against 2.36-9+deb12u15).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
