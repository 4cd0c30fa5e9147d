#!/usr/bin/env bash
# Whole-process timings of the program on the offscreen platform:
#  - from process start to the end of start-up (the settings file flushed with ProperlyClosed=no);
#  - a later start handing its address over to the running instance and ending.
# Usage: bench/startup_handover.sh [build-dir] [runs]
set -euo pipefail
build="${1:-build}"
runs="${2:-10}"
bin="$(cd "$build" && pwd)/orvex"
home="$(mktemp -d)"
trap 'kill "$first" 2>/dev/null || true; rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
ini="$XDG_DATA_HOME/Orvex Browser/obrowser.ini"
# A start that asks whether to become the default browser would wait for an answer.
mkdir -p "$XDG_DATA_HOME/Orvex Browser"; printf '[Orvex Browser Settings]\r\nCheckDefault=no\r\n\r\n' >"$ini"
now() { date +%s%N; }

t0=$(now)
"$bin" >/dev/null 2>&1 &
first=$!
until grep -q "ProperlyClosed=no" "$ini" 2>/dev/null; do sleep 0.005; done
t1=$(now)
echo "start-up to flushed settings: $(( (t1 - t0) / 1000000 )) ms"

total=0
for i in $(seq "$runs"); do
  s=$(now)
  "$bin" "http://127.0.0.1:9/page$i.html" >/dev/null 2>&1
  e=$(now)
  total=$(( total + e - s ))
done
echo "hand-over of a later start (mean of $runs, includes the 500 ms wait): $(( total / runs / 1000000 )) ms"
