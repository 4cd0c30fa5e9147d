#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvex Browser with its tests and runs, in this order:
#   1. every test (build/), the end-to-end tests with the real engine included;
#   2. the unit and widget tests under AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/, scripts/sanitize.sh);
#   3. each fuzz target for a bounded time (build-fuzz/, scripts/fuzz.sh; ORVEX_FUZZ_SECONDS,
#      20 s each by default).
# Stops at the first stage that fails and prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
orvex_install_missing

stage() {
  local name="$1" start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

suite() {
  orvex_build ON
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
}

stage "tests" suite
stage "sanitizer tests" scripts/sanitize.sh
stage "fuzzing" scripts/fuzz.sh "${ORVEX_FUZZ_SECONDS:-20}"
