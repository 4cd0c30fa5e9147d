#!/usr/bin/env bash
# Installs what building and testing the program needs on Debian 12, then configures and builds.
# Sourced by run.sh and test.sh.
set -euo pipefail

ORVEX_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev qt6-tools-dev libgl-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  openssl fonts-dejavu-core
  # The desktop icon theme the pictures of the commands, favorites and groups come from.
  adwaita-icon-theme
  clang libclang-rt-dev
  # Registering as the desktop's browser, installing and packaging, and their checks.
  xdg-utils desktop-file-utils appstream dpkg-dev file lintian
  # The window's placement and full screen, judged under a window manager on a virtual display.
  xvfb openbox x11-utils
)

orvex_install_missing() {
  local missing=()
  for p in "${ORVEX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

orvex_build() {
  local root build
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="$root/build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_BUILD_TESTS="${1:-ON}" >/dev/null
  cmake --build "$build" -j "$(nproc)"
}
