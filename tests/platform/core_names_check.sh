#!/usr/bin/env bash
# The window core's library defines no global name of its own: everything it exports outside the system's
# calls and image classes (win32.h, vcl.h, module_resources.h) and what a program tells assistive technology
# (accessible.h) is in namespace core, host or test_host, so a name of the program's can never collide with
# one of the core's.
#   core_names_check.sh LIBRARY.a SOURCE_DIR
set -euo pipefail
library=$1
source_dir=$2

# Every identifier the system's headers declare may stand at global scope.
declared=$(cat "$source_dir/platform/win32.h" "$source_dir/platform/vcl.h" "$source_dir/platform/module_resources.h" \
  "$source_dir/platform/accessible.h" |
  sed 's://.*$::' | grep -oE '\b[A-Za-z_][A-Za-z0-9_]*\b' | sort -u | tr '\n' ' ')

# The outermost scope of each exported symbol, read from its mangled name: a namespace or class for a nested
# name (N...), std for St, the name itself for a global one, and the plain name of an unmangled one. Vtables,
# typeinfo, guard variables, thunks and entities local to a function are judged by what they belong to.
strays=$(nm --defined-only --extern-only "$library" | awk 'NF >= 3 { print $3 }' | sort -u |
  awk -v declared="$declared" '
    BEGIN {
      n = split(declared, list, " "); for (i = 1; i <= n; i++) ok[list[i]] = 1
      split("core host test_host __gnu_cxx TBitmap TCanvas", spaces, " "); for (i in spaces) ours[spaces[i]] = 1
    }
    function scope(r,   len) {
      while (1) {
        if (r ~ /^(TV|TI|TS|TT|GV)/) { r = substr(r, 3); continue }
        if (r ~ /^T[hv]/) { sub(/^T[hv]n?[0-9]+_(n?[0-9]+_)?/, "", r); continue }
        if (r ~ /^Z/) { r = substr(r, 2); continue }
        break
      }
      if (r ~ /^N/) { r = substr(r, 2); sub(/^[rVKRO]+/, "", r) }
      if (r ~ /^S[tabsiod]/) return "std"  # std::, and its abbreviations (allocator, string, streams)
      if (r !~ /^[0-9]/) return ""
      len = r + 0; sub(/^[0-9]+/, "", r)
      return substr(r, 1, len)
    }
    # Unwinder references, sanitizer markers, and the placement new and delete of <new>.
    /^(DW\.ref\.|__odr_asan\.)/ || /^_Z(nw|na|dl|da)/ { next }
    /^_Z/ {
      s = scope(substr($0, 3))
      if (s == "std" || s in ours || s in ok) next
      print; next
    }
    !($0 in ok) { print }
  ' | c++filt)
if [ -n "$strays" ]; then
  echo "the window core exports names outside its namespaces:"
  echo "$strays"
  exit 1
fi
echo "the core exports no global name of its own"
