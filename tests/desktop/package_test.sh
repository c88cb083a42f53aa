#!/usr/bin/env bash
# The Debian package as a person uses it: made with CPack, found clean by lintian, installed with apt,
# `vexlora` started from PATH on a virtual X server, drawing its labels with fonts of packages it depends on,
# and closed with exit code 0, then purged with nothing of it left behind. Installs into the real system, so
# it runs only as root, only where no vexlora package is installed already, and one copy at a time on the
# machine.
#   package_test.sh BUILD_DIR VERSION APP_ID
#
# lintian must report no error and no warning. What it still says, as information only, and why it stays:
#   binary-has-unneeded-section .comment: CPack strips the program with plain `strip`, which keeps the
#     compiler's version note (a few hundred bytes); nothing reads it, nothing is harmed by it.
# Its checks of the program's hardening (buffer checks, stack protection, read-only relocations bound at
# start-up, a position-independent program) pass for the optimised build that the package is made from (the
# top-level CMakeLists.txt); the package is not a Debian source package, so its checks of sources do not apply.
set -u
build=$1
version=$2
id=$3

source "$(dirname "$0")/../shell_helpers.sh"
if [ -n "${VEXLORA_IN_XVFB:-}" ]; then
  # The X part: the installed program, found on PATH, under a window manager, with the package's Depends in
  # VEXLORA_PACKAGE_DEPENDS.
  begin_window_test
  start_window_manager || { echo "FAIL: openbox did not start"; exit 1; }
  vexlora &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^ Vexlora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || { echo "FAIL: the installed vexlora showed no window"; exit 1; }
  # Its labels are drawn: dark text on Reset, Go and Visible (inside the buttons' edges), as blank controls
  # would not be.
  dark_pixels() {  # in the rectangle W x H at client (X, Y) of the last screenshot
    convert -size "${width}x${height}" -depth 8 "rgb:$tmp/shot.rgb" -crop "$3x$4+$1+$2" +repage -depth 8 rgb:- |
      od -An -tu1 -v -w3 | awk '$1 < 96 && $2 < 96 && $3 < 96 { n++ } END { print n + 0 }'
  }
  labels_drawn() {
    shoot "$wid" && [ "$(dark_pixels 16 16 63 17)" -ge 20 ] && [ "$(dark_pixels 16 68 63 17)" -ge 10 ] &&
      [ "$(dark_pixels 30 113 50 19)" -ge 20 ]
  }
  within 50 labels_drawn || { echo "FAIL: the installed vexlora drew no labels on Reset, Go and Visible"; exit 1; }
  # The fonts it draws them with come from packages that it depends on, so that apt brings them wherever it
  # is installed: a font that is merely on this machine would be missing, or another, on the next.
  fonts=$(awk '$6 ~ /\.(ttf|otf|ttc|pfb|pcf|pcf\.gz)$/ { print $6 }' "/proc/$pid/maps" | sort -u)
  [ -n "$fonts" ] || { echo "FAIL: the installed vexlora has no font file open"; exit 1; }
  depends=" $(tr ',|' '\n\n' <<<"$VEXLORA_PACKAGE_DEPENDS" | sed 's/(.*)//; s/:.*//' | xargs) "
  for font in $fonts; do
    owner=$(dpkg -S "$font" 2>/dev/null | sed 's/: .*//; s/:[^, ]*//g; s/,//g')
    [ -n "$owner" ] || { echo "FAIL: the labels' font $font belongs to no package"; exit 1; }
    for p in $owner; do
      [[ "$depends" == *" $p "* ]] && continue 2
    done
    echo "FAIL: the labels' font $font comes from $owner, which the package does not depend on: $VEXLORA_PACKAGE_DEPENDS"
    exit 1
  done
  close_with_alt_f4 || { echo "FAIL: closing the installed vexlora: $why"; exit 1; }
  exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
for tool in apt-get dpkg-deb dpkg-shlibdeps file cpack Xvfb lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# Another copy of the suite on this machine (another checkout's) would install and purge the same package.
exec 9>/run/lock/vexlora-package-test.lock
flock -w 200 9 || { echo "FAIL: another package test has held the machine's lock for 200 s"; exit 1; }
if dpkg-query -W -f='${Status}' vexlora 2>/dev/null | grep -q "ok installed$" || [ -e /usr/bin/vexlora ]; then
  echo "SKIP: vexlora is installed on this machine already; the test would replace it"
  exit 77
fi

tmp=$(mktemp -d)
installed=""
cleanup() {
  [ -n "$installed" ] && apt-get -o DPkg::Lock::Timeout=120 purge -y -qq vexlora >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# apt waits for another apt or dpkg on the machine instead of failing at once.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -qq "$@"; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "cpack failed"; }
deb=$tmp/pkg/vexlora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$tmp/pkg")"
# Informational tags are listed above; errors and warnings fail the test.
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 ||
  { cat "$tmp/lintian"; fail "lintian found errors or warnings in the package"; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libx11-6 libwayland-client0 libwayland-cursor0 libdecor-0-0 libxkbcommon0 \
  libfreetype6 libfontconfig1 libatk1.0-0 libatk-bridge2.0-0; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib,"* || "$depends" == *"$lib" ]] ||
    fail "the package does not depend on $lib: $depends"
done

# What the package brings ("d PATH" for a folder, "- PATH" for a file), and which of its folders the system
# does not have yet: those must go again with it.
dpkg-deb -c "$deb" | awk '{ print substr($1, 1, 1), substr($6, 2) }' | sed 's|/$||' >"$tmp/paths"
while read -r kind p; do
  [ "$kind" = d ] && [ -n "$p" ] && [ ! -e "$p" ] && echo "$p"
done <"$tmp/paths" >"$tmp/new_dirs"

installed=yes
apt_get install "$deb" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "apt-get install failed"; }
[ "$(command -v vexlora)" = /usr/bin/vexlora ] || fail "vexlora is not on PATH as /usr/bin/vexlora"
[ -f "/usr/share/applications/$id.desktop" ] || fail "the menu entry was not installed"

export VEXLORA_PACKAGE_DEPENDS=$depends
under_xvfb 60 "$0" "$@" || fail "the installed program did not start, draw its labels and close cleanly"

apt_get purge vexlora >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "apt-get purge failed"; }
installed=""
! dpkg-query -W -f='${Status}' vexlora 2>/dev/null | grep -q "ok installed$" || fail "vexlora is still installed"
left=()
while read -r kind p; do
  [ -n "$p" ] || continue
  if [ "$kind" = d ]; then
    grep -qxF "$p" "$tmp/new_dirs" && [ -e "$p" ] && left+=("$p")
  elif [ -e "$p" ] || [ -L "$p" ]; then
    left+=("$p")
  fi
done <"$tmp/paths"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "PASS"
