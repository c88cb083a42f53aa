#!/usr/bin/env bash
# The window core's library defines no global name of its own: everything it exports outside the system's
# calls and image classes (win32.h, vcl.h, module_resources.h) is in namespace core, host or test_host, so a
# name of the program's can never collide with one of the core's.
#   core_names_check.sh LIBRARY.a SOURCE_DIR
set -euo pipefail
library=$1
source_dir=$2

# Every identifier the system's headers declare may stand at global scope.
declared=$(cat "$source_dir/platform/win32.h" "$source_dir/platform/vcl.h" "$source_dir/platform/module_resources.h" |
  sed 's://.*$::' | grep -oE '\b[A-Za-z_][A-Za-z0-9_]*\b' | sort -u)

# The library's exported symbols, demangled, reduced to the qualified name before the argument list.
exported=$(nm -C --defined-only --extern-only "$library" |
  awk 'NF >= 3 { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
  sed -E 's/^(vtable|typeinfo|typeinfo name|guard variable|VTT) for //; s/^DW\.ref\..*//; s/\(.*$//; s/^void (std::)/\1/' |
  grep -v '^$' | sort -u)

strays=$(echo "$exported" | grep -vE '^(core|host|test_host|std|__gnu_cxx|TBitmap|TCanvas)::' |
  grep -vxF -f <(echo "$declared") || true)
if [ -n "$strays" ]; then
  echo "the window core exports names outside its namespaces:"
  echo "$strays"
  exit 1
fi
echo "the core exports $(echo "$exported" | wc -l) symbols, none of them a global name of its own"
