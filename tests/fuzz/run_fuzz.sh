#!/usr/bin/env bash
# Builds the speed-text fuzzer with clang++-14 (libFuzzer, ASan, UBSan) into BUILD_DIR and runs a bounded
# campaign over a copy of the seed corpus. Fails on any crash, sanitizer report or oracle disagreement.
#   run_fuzz.sh BUILD_DIR [SECONDS=30] [extra libFuzzer flags...]
# Exit code 77 when clang++-14 or its fuzzer runtime is missing.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS] [libFuzzer flags...]" >&2
  exit 2
fi
build=$1
seconds=${2:-30}
shift $(( $# >= 2 ? 2 : 1 ))
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

command -v clang++-14 >/dev/null || { echo "clang++-14 not found: fuzzing skipped"; exit 77; }
mkdir -p "$build"
build=$(cd "$build" && pwd)
binary=$build/fuzz_speed_text

# The reader and the exact decimal conversion it relies on.
reader=("$root/app/speed_text.cpp" "$root/extended/decimal_to_extended.cpp" "$root/extended/big_unsigned.cpp")
sources=("$here/fuzz_speed_text.cpp" "$here/speed_text_oracle.cpp" "${reader[@]}")
stale=0
[ -x "$binary" ] || stale=1
for f in "${sources[@]}" "$here/speed_text_oracle.h" "$root/app/speed_text.h" "$root"/extended/*.h "$0"; do
  [ "$f" -nt "$binary" ] && stale=1
done
if [ $stale -eq 1 ]; then
  # A program without the fuzzer runtime would not link: tell that apart from a broken build.
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
      clang++-14 -x c++ -fsanitize=fuzzer - -o "$build/runtime_probe" 2>/dev/null; then
    echo "libFuzzer runtime for clang++-14 not found: fuzzing skipped"
    exit 77
  fi
  rm -f "$build/runtime_probe"
  flags=(-std=c++20 -O2 -g -Wall -Wextra -fno-omit-frame-pointer -fno-sanitize-recover=all -I "$root")
  # The oracle gets the sanitizers but no coverage: the regex engine's branches would only slow the
  # campaign and steer it towards the oracle rather than the reader.
  clang++-14 "${flags[@]}" -fsanitize=address,undefined -c "$here/speed_text_oracle.cpp" -o "$build/oracle.o"
  clang++-14 "${flags[@]}" -fsanitize=fuzzer,address,undefined \
    "$here/fuzz_speed_text.cpp" "${reader[@]}" "$build/oracle.o" -o "$binary.tmp"
  mv "$binary.tmp" "$binary"
fi

# Work on a copy: what the campaign finds must not grow the committed seed corpus.
corpus=$build/corpus
artifacts=$build/artifacts
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$here"/corpus/* "$corpus"/

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
"$binary" -max_total_time="$seconds" -max_len=300 -timeout=10 -print_final_stats=1 \
  -dict="$here/speed_text.dict" -artifact_prefix="$artifacts/" "$@" "$corpus" || status=$?

if [ $status -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "speed-text fuzzing failed (exit $status); inputs kept in $artifacts:" >&2
  ls -l "$artifacts" >&2
  exit 1
fi
echo "corpus reached: $(ls "$corpus" | wc -l) inputs"
