#!/usr/bin/env bash
# Start-up to the first page loaded and memory with 1 and 10 pages, for the program and for the
# minimal Qt WebEngine program, in the same run, against a page served on 127.0.0.1.
# Usage: bench/page_load.sh [build-dir] [runs]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-5}"
work="$(mktemp -d)"
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/site"
cat > "$work/site/page.html" <<'HTML'
<!doctype html><html><head><title>Bench page</title></head>
<body><h1>Bench page</h1><p>A local page for the start-up benchmark.</p></body></html>
HTML
port=$(( 20000 + RANDOM % 20000 ))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
sleep 0.5
url="http://127.0.0.1:$port/page.html"
export QT_QPA_PLATFORM=offscreen

now() { date +%s%N; }

# Runs a program until it printed LOADED:<n>; prints the milliseconds it took.
# With keep=1 the process stays up and its pid is left in $running.
launch() { # name pages keep cmd...
  local name=$1 pages=$2 keep=$3; shift 3
  local home="$work/home-$name-$RANDOM"
  mkdir -p "$home/data" "$home/config" "$home/run"; chmod 700 "$home/run"
  local out="$home/out"
  local t0; t0=$(now)
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    ORVEX_HOST_PAGES="$pages" "$@" >"$out" 2>/dev/null &
  running=$!
  until grep -q "^LOADED:$pages\$" "$out" 2>/dev/null; do
    kill -0 "$running" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.01
  done
  local t1; t1=$(now)
  elapsed=$(( (t1 - t0) / 1000000 ))
  if [ "$keep" = 0 ]; then kill "$running"; wait "$running" 2>/dev/null || true; fi
}

descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
pss_kb() { # pid -> PSS of it and its descendants in kB
  local total=0 p v
  for p in "$1" $(descendants "$1"); do
    v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
    total=$(( total + ${v:-0} ))
  done
  echo "$total"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

orvex=("$build/instance_host" "$url")
minimal=("$build/bench/minimal_browser" "$url" 1 "$work/minimal-profile")

o=(); m=()
for i in $(seq "$runs"); do
  launch orvex 1 0 "${orvex[@]}"; o+=("$elapsed")
  launch minimal 1 0 "${minimal[@]}"; m+=("$elapsed")
done
om=$(printf '%s\n' "${o[@]}" | median); mm=$(printf '%s\n' "${m[@]}" | median)
echo "start to first page loaded (median of $runs): program ${om} ms, minimal ${mm} ms, ratio $(awk -v a="$om" -v b="$mm" 'BEGIN {printf "%.2f", a / b}')"

for pages in 1 10; do
  launch orvex "$pages" 1 "${orvex[@]}"; sleep 2; po=$(pss_kb "$running"); kill "$running"; wait "$running" 2>/dev/null || true
  launch minimal "$pages" 1 "$build/bench/minimal_browser" "$url" "$pages" "$work/minimal-profile"; sleep 2
  pm=$(pss_kb "$running"); kill "$running"; wait "$running" 2>/dev/null || true
  echo "PSS with $pages page(s): program $(( po / 1024 )) MB, minimal $(( pm / 1024 )) MB, difference $(( (po - pm) / 1024 )) MB ($(( (po - pm) / pages / 1024 )) MB per page)"
done
