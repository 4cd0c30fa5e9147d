#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvex Browser with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
orvex_install_missing
orvex_build ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
