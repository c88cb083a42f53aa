#!/usr/bin/env bash
# The window core's rooms include one way, and so do its backends and font providers:
#   - the seam (the files at the top of platform/core/: what a backend or a font provider sees) includes only
#     itself; threads/ and draw/ stand on the seam, beside each other; windows/ stands on threads/ and draw/;
#     controls/ on windows/; layer.cpp (the layer put together) and test_host.cpp (the test backend's hooks)
#     above them all;
#   - no two files of the core include each other, round a circle of any length (a file and its header count
#     as one);
#   - the core includes nothing of platform/'s other folders, and those (backends, font providers) include
#     nothing of the core but its seam; only the headless backend includes the test host.
# Reads the includes of every file under platform/; fails on each one that runs against the order.
#   core_rooms_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"

room_of() {  # room_of PATH: the room of a file of platform/core/
  case "$1" in
    platform/core/layer.cpp | platform/core/test_host.cpp) echo top ;;
    platform/core/*/*) local rest=${1#platform/core/}; echo "${rest%%/*}" ;;
    platform/core/*) echo seam ;;
  esac
}

may_include() {  # may_include FROM_ROOM TO_ROOM
  case "$1:$2" in
    top:* | *:seam | threads:threads | draw:draw | windows:threads | windows:draw | windows:windows) return 0 ;;
    controls:threads | controls:draw | controls:windows | controls:controls) return 0 ;;
  esac
  return 1
}

unit_of() {  # unit_of PATH: a file and its header are one unit
  local p=${1%.cpp}
  echo "${p%.h}"
}

faults=()
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  while IFS= read -r target; do
    case "$file" in
      platform/core/*)
        case "$target" in
          platform/core/*)
            from=$(room_of "$file")
            to=$(room_of "$target")
            may_include "$from" "$to" || faults+=("$file ($from) includes $target ($to)")
            [ "$(unit_of "$file")" = "$(unit_of "$target")" ] || echo "$(unit_of "$file") $(unit_of "$target")" >>"$edges"
            ;;
          platform/*/*) faults+=("$file (core) includes $target, outside the core") ;;
        esac
        ;;
      *)
        case "$target" in
          platform/core/test_host.h)
            case "$file" in platform/headless/*) ;; *) faults+=("$file includes $target: only the headless backend may") ;; esac
            ;;
          platform/core/*/*) faults+=("$file includes $target: a backend or font provider sees only the seam") ;;
        esac
        ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(platform\/[^"]*\)".*/\1/p' "$file")
done < <(find platform -name '*.cpp' -o -name '*.h' -o -name '*.c' | sort)

# tsort names the files of a circle on its error output.
if ! circle=$(tsort "$edges" 2>&1 >/dev/null) || [ -n "$circle" ]; then
  faults+=("files of the core include each other in a circle: $(echo "$circle" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' | tr '\n' ' ')")
fi

if [ ${#faults[@]} -gt 0 ]; then
  echo "includes that run against the order of the window layer's rooms:"
  printf '  %s\n' "${faults[@]}"
  exit 1
fi
echo "every include of the window layer follows the order of its rooms"
