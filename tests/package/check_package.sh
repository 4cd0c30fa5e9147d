#!/usr/bin/env bash
# The built program installed into a temporary prefix and packaged as a .deb: both hold the
# program, its files (default.skn beside it, the other skins in Skins/), desktop entry, icons and
# metadata; the program runs from each; the desktop entry and the metadata validate. Exit 77
# (skipped) when a tool it needs is missing.
# Usage: check_package.sh <build folder> <source folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
id=org.orvex_browser.OrvexBrowser

for tool in cpack dpkg-deb desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

expected=(
  bin/orvex lib/orvex/orvex lib/orvex/kpp.wav lib/orvex/orvex.html
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
[ -d "$src/Lang" ] && expected+=(lib/orvex/Lang)
# The skins as the program reads them: default.skn beside it, the others in its Skins folder.
absent=(lib/orvex/Skins/default.skn)
[ -f "$src/Skins/default.skn" ] && expected+=(lib/orvex/default.skn)
for skin in "$src"/Skins/*.skn; do
  [ -f "$skin" ] || continue
  name="$(basename "$skin")"
  [ "$name" = default.skn ] || expected+=("lib/orvex/Skins/$name")
done

runs() { # program -> the version line it prints
  local out
  out="$(env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$1" --version 2>&1)" || { fail "$1 --version exited with an error: $out"; return; }
  [[ "$out" == "Orvex Browser "* ]] || fail "$1 --version printed: $out"
}

# cmake --install into a temporary prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${expected[@]}"; do
  [ -e "$work/prefix/$f" ] || fail "cmake --install did not install $f"
done
for f in "${absent[@]}"; do
  [ ! -e "$work/prefix/$f" ] || fail "cmake --install put $f where the program does not read it"
done
[ -L "$work/prefix/bin/orvex" ] || fail "bin/orvex is not a link to the program's folder"
runs "$work/prefix/bin/orvex"
desktop-file-validate "$work/prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

# cpack -G DEB, then what the package holds and a program run from its unpacked tree.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.txt" 2>&1) ||
  { cat "$work/cpack.txt"; fail "cpack -G DEB"; exit 1; }
deb="$(ls "$work"/deb/*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./##; s#/$##' >"$work/listing.txt"
for f in "${expected[@]}"; do
  grep -qx "usr/$f" "$work/listing.txt" || fail "the package does not hold /usr/$f"
done
for f in "${absent[@]}"; do
  ! grep -qx "usr/$f" "$work/listing.txt" || fail "the package holds /usr/$f where the program does not read it"
done
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libqt6webenginecore6* ]] || fail "the package's Depends lacks the engine: $depends"
# What Debian's own checks say of the package: no error and no warning (lintian as root says so
# first, which is not about the package).
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
  if grep -E '^[EW]: ' "$work/lintian.txt"; then fail "lintian reports errors or warnings"; fi
else
  echo "lintian is not installed: the package's Debian checks are left out (scripts/setup.sh installs it)"
fi
[ "$(dpkg-deb -c "$deb" | awk '$6 ~ /usr\/share\/man\/man1\/orvex\.1\.gz$/' | wc -l)" -eq 1 ] ||
  fail "the package holds no manual page"
dpkg-deb -x "$deb" "$work/root"
gzip -dc "$work/root/usr/share/man/man1/orvex.1.gz" | grep -q '^\.TH ORVEX 1' || fail "the manual page is not a manual page"
runs "$work/root/usr/bin/orvex"

[ "$failed" -eq 0 ] && echo "The package holds ${#expected[@]} files and its program runs: $(basename "$deb")"
exit "$failed"
