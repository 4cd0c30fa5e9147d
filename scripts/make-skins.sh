#!/usr/bin/env bash
# Draws and packs the skins that come with the program into Skins/ with the skin packer
# (orvex_skinpack, built in build/ when missing). The pictures are drawn by the packer itself.
#   scripts/make-skins.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -x "$build/orvex_skinpack" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "${ORVEX_JOBS:-3}" --target orvex_skinpack
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/Skins"
for design in default Ocean Ember; do
  "$build/orvex_skinpack" draw "$design" "$work/$design"
  "$build/orvex_skinpack" pack "$work/$design" "$root/Skins/$design.skn"
done
