#!/usr/bin/env bash
# The whole-process benchmark of the program against the minimal Qt WebEngine program, in one run,
# on a real X display (Xvfb with its GL unless DISPLAY is set), against the documentation-like
# site of bench/site.py on 127.0.0.1. A page counts as loaded when the server saw its load beacon.
# Prints:
#   1. start-up: process start to the first page loaded, interleaved runs (A B B A ...), medians,
#      the ratio, the spread of the per-round ratios, and the main process's CPU time until then;
#   2. memory with 10 pages handed over one by one against the minimal program opening the same
#      10 pages one after the other: PSS of each whole program (engine processes included);
#   3. a restore of 100 saved pages against 1: the active page loaded and PSS while the others
#      have not been shown, and how many pages the server was asked for.
# Usage: bench/browser_bench.sh [build-dir] [rounds] [parts: startup,memory,restore]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
rounds="${2:-12}"
parts=",${3:-startup,memory,restore},"
want() { [[ "$parts" == *",$1,"* ]]; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  display=$(( 90 + RANDOM % 400 ))
  Xvfb ":$display" -screen 0 1600x1000x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  until [ -S "/tmp/.X11-unix/X$display" ]; do sleep 0.05; done
  export DISPLAY=":$display"
fi
export QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND

port=$(( 20000 + RANDOM % 20000 ))
log="$work/requests.log"
: > "$log"
python3 "$here/site.py" "$port" "$log" &
pids+=($!)
until python3 -c "import socket,sys; socket.create_connection(('127.0.0.1',$port),1)" 2>/dev/null; do sleep 0.05; done
site="http://127.0.0.1:$port/page.html"

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
pss_kb() { # pid -> PSS of it and its descendants in kB
  local total=0 p v
  for p in "$1" $(descendants "$1"); do
    v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
    total=$(( total + ${v:-0} ))
  done
  echo "$total"
}
cpu_ms() { # pid -> user + system CPU time of that process in ms
  awk -v hz="$(getconf CLK_TCK)" '{sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / hz)}' "/proc/$1/stat"
}
# Waits until the server has seen the beacon of the page with this query n times; prints the time
# the last one arrived (ns). Fails if the process ended first.
beacon() { # query count pid
  local line
  while :; do
    line=$(grep " /loaded?$1\$" "$log" | sed -n "${2}p" || true)
    [ -n "$line" ] && { echo "${line%% *}"; return 0; }
    kill -0 "$3" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.005
  done
}
fresh_home() { # -> a home with a profile whose start opens nothing of its own
  local home="$work/home-$RANDOM$RANDOM"
  mkdir -p "$home/data/Orvex Browser" "$home/config" "$home/run" "$home/minimal"; chmod 700 "$home/run"
  # The window is as large as the minimal program's, so that both draw as much.
  printf '[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nCheckDefault=no\r\nProperlyClosed=yes\r\nMaximized=no\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=768\r\n\r\n' \
    > "$home/data/Orvex Browser/obrowser.ini"
  echo "$home"
}
in_home() { # home cmd... (in the background; pid in $running)
  local home=$1; shift
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" HOME="$home" \
    "$@" >"$home/out" 2>&1 &
  running=$!
}
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# One start to the first page loaded: leaves elapsed (ms) and cpu (ms of the main process).
start_once() { # program query
  local home t0 t1; home=$(fresh_home)
  t0=$(now)
  if [ "$1" = orvex ]; then in_home "$home" "$build/orvex" "$site?$2"
  else in_home "$home" "$build/bench/minimal_browser" "$site?$2" 1 "$home/minimal"; fi
  t1=$(beacon "$2" 1 "$running")
  cpu=$(cpu_ms "$running")
  elapsed=$(( (t1 - t0) / 1000000 ))
  local asked; asked=$(grep -m1 " /page.html?$2\$" "$log" | cut -d' ' -f1)
  request=$(( (asked - t0) / 1000000 ))
  stop "$running"
}

o=(); m=(); oc=(); mc=(); ratios=(); oq=(); mq=()
want startup || rounds=0
for r in $(seq "$rounds"); do
  # A B in odd rounds, B A in even ones, so that drift of the machine falls on both alike.
  for who in $( [ $((r % 2)) = 1 ] && echo "orvex minimal" || echo "minimal orvex"); do
    start_once "$who" "s$r$who"
    if [ "$who" = orvex ]; then o+=("$elapsed"); oc+=("$cpu"); oq+=("$request"); ot=$elapsed
    else m+=("$elapsed"); mc+=("$cpu"); mq+=("$request"); mt=$elapsed; fi
  done
  ratios+=("$(awk -v a="$ot" -v b="$mt" 'BEGIN {printf "%.3f", a / b}')")
done
if want startup; then
om=$(printf '%s\n' "${o[@]}" | median); mm=$(printf '%s\n' "${m[@]}" | median)
echo "start-up to the first page loaded, median of $rounds interleaved rounds:" \
     "program $om ms, minimal $mm ms, ratio $(awk -v a="$om" -v b="$mm" 'BEGIN {printf "%.2f", a / b}')" \
     "(per-round ratios $(printf '%s\n' "${ratios[@]}" | sort -n | head -1)–$(printf '%s\n' "${ratios[@]}" | sort -n | tail -1)," \
     "median $(printf '%s\n' "${ratios[@]}" | median));" \
     "CPU of the main process: program $(printf '%s\n' "${oc[@]}" | median) ms, minimal $(printf '%s\n' "${mc[@]}" | median) ms"
echo "  the page's document asked for after: program $(printf '%s\n' "${oq[@]}" | median) ms, minimal $(printf '%s\n' "${mq[@]}" | median) ms"
echo "  program runs (ms): ${o[*]}"
echo "  minimal runs (ms): ${m[*]}"
fi

# Ten pages, each handed over by a later start once the one before it has loaded.
ten_pages() { # program -> pss (kB)
  local home q="t$RANDOM" i; home=$(fresh_home)
  if [ "$1" = orvex ]; then
    in_home "$home" "$build/orvex" "$site?$q"; local first=$running
    beacon "$q" 1 "$first" >/dev/null
    for i in $(seq 2 10); do
      XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" HOME="$home" \
        "$build/orvex" "$site?$q" >/dev/null 2>&1
      beacon "$q" "$i" "$first" >/dev/null
    done
    running=$first
  else
    in_home "$home" "$build/bench/minimal_browser" "$site?$q" 10 "$home/minimal"
    beacon "$q" 10 "$running" >/dev/null
  fi
  sleep 3
  pss=$(pss_kb "$running")
  stop "$running"
}
if want memory; then
po=(); pm=()
for r in 1 2 3; do ten_pages orvex; po+=("$pss"); ten_pages minimal; pm+=("$pss"); done
pom=$(printf '%s\n' "${po[@]}" | median); pmm=$(printf '%s\n' "${pm[@]}" | median)
echo "PSS with 10 pages, median of 3: program $(( pom / 1024 )) MB, minimal $(( pmm / 1024 )) MB," \
     "$(awk -v a="$pom" -v b="$pmm" 'BEGIN {printf "%.1f", (a - b) / 10 / 1024}') MB per page above it"
fi

# A restore of n saved pages; the first saved page is the active one.
restore() { # n -> elapsed (ms), pss (kB), asked (pages the server was asked for)
  local n=$1 home q="r$RANDOM" i t0 t1; home=$(fresh_home)
  local list="$home/data/Orvex Browser/pages.dat"
  : > "$list"
  for i in $(seq "$n"); do printf '%s?%s-%s\r\n' "$site" "$q" "$i" >> "$list"; done
  t0=$(now)
  in_home "$home" "$build/orvex"
  t1=$(beacon "$q-[0-9]*" 1 "$running")
  elapsed=$(( (t1 - t0) / 1000000 ))
  sleep 3
  pss=$(pss_kb "$running")
  asked=$(grep -c " /page.html?$q-" "$log" || true)
  stop "$running"
}
want restore && counts="1 100" || counts=""
for n in $counts; do
  t=(); p=()
  for r in 1 2 3; do restore "$n"; t+=("$elapsed"); p+=("$pss"); done
  echo "restore of $n saved page(s), median of 3: active page loaded after $(printf '%s\n' "${t[@]}" | median) ms," \
       "PSS $(( $(printf '%s\n' "${p[@]}" | median) / 1024 )) MB until the others are shown, pages fetched $asked"
done
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
