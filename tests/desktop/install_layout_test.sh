#!/usr/bin/env bash
# `cmake --install` into a staging folder: exactly the expected files, a menu entry and metadata that the
# desktop's own validators accept, every icon of its stated size, one version everywhere.
#   install_layout_test.sh BUILD_DIR APP_ID VERSION "ICON_SIZES"
set -u
build=$1
id=$2
version=$3
sizes=$4

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "cmake --install failed"; }
root=$tmp/stage/usr
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
manual=share/man/man6/vexlora.6.gz
copyright=share/doc/vexlora/copyright
changelog=share/doc/vexlora/changelog.gz

expected=(bin/vexlora "$desktop" "$metainfo" "$manual" "$copyright" "$changelog")
for n in $sizes; do expected+=("share/icons/hicolor/${n}x${n}/apps/$id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) ||
  fail "the installed files (right) are not the expected ones (left)"
[ -x "$root/bin/vexlora" ] || fail "bin/vexlora is not executable"

# The validators' own verdicts; desktop-file-validate prints hints and warnings without failing on them.
out=$(desktop-file-validate "$root/$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$root/$metainfo" >"$tmp/as" 2>&1 || { cat "$tmp/as"; fail "appstreamcli validate"; }

for key in "Name=Vexlora" "Exec=vexlora" "Icon=$id" "Categories=Game;LogicGame;" "Terminal=false" \
  "StartupWMClass=vexlora"; do
  grep -qxF "$key" "$root/$desktop" || fail "the menu entry has no line '$key'"
done
grep -q '^Comment=.' "$root/$desktop" || fail "the menu entry has no Comment"

grep -q "<release version=\"$version\"" "$root/$metainfo" || fail "the metadata's release is not $version"
# One licence everywhere: MIT, as LICENSE grants it.
grep -qxF "  <project_license>MIT</project_license>" "$root/$metainfo" || fail "the metadata's licence is not MIT"
zgrep -q "SPDX: MIT" "$root/$manual" || fail "the manual page does not name the licence MIT"
head -n 1 "$root/$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx "License: Expat" "$root/$copyright" || fail "the copyright file names no licence"
diff <(sed -n '/^Permission/,$p' "$(dirname "$0")/../../LICENSE") \
  <(sed -n '/^ Permission/,$p' "$root/$copyright" | sed 's/^ //; s/^\.$//') >/dev/null ||
  fail "the copyright file's licence text is not LICENSE's"
zgrep -q "^\.TH VEXLORA 6 .*\"Vexlora $version\"" "$root/$manual" || fail "the manual page is not of version $version"
zgrep -q "^vexlora ($version) " "$root/$changelog" || fail "the changelog's entry is not of version $version"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
fi

# A PNG's signature, then its header chunk's width and height (big-endian) at bytes 16 and 20.
for n in $sizes; do
  icon=$root/share/icons/hicolor/${n}x${n}/apps/$id.png
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  size="$(od -An -tu4 --endian=big -j16 -N4 "$icon" | xargs) x $(od -An -tu4 --endian=big -j20 -N4 "$icon" | xargs)"
  [ "$size" = "$n x $n" ] || fail "$icon is $size, not $n x $n"
done
echo "PASS"
