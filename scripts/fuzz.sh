#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ in build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time from its seed corpus. Fails on the
# first target that crashes or breaks a check; the input is then in build-fuzz/fuzz/<target>/,
# to be fixed and kept in fuzz/regressions/<target>/.
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
build="$root/build-fuzz"
jobs="${ORVEX_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVEX_FUZZ=ON -DORVEX_BUILD_TESTS=OFF -DORVEX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target orvex_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  work="$build/fuzz/$target"
  mkdir -p "$work/corpus"
  # The seeds stay as they are in the tree; what the run finds grows in the build folder.
  log="$work/run.log"
  if ! (cd "$work" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -max_len=4096 -timeout=30 -print_final_stats=1 -artifact_prefix="$work/" \
        "$work/corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1); then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in $work/ (crash-*, timeout-*, oom-*, leak-*)" >&2
    exit 1
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  echo "fuzz: $target: $runs executions in ${seconds} s, no failure"
done
