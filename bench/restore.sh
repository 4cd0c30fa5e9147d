#!/usr/bin/env bash
# A restore of saved pages from "pages.dat": time from process start to the active page loaded,
# and the PSS of the whole program (its engine processes included) while the other pages have
# not been shown, for 100 saved pages against 1, against pages served on 127.0.0.1.
# Usage: bench/restore.sh [build-dir] [runs]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-5}"
work="$(mktemp -d)"
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/site"
cat > "$work/site/page.html" <<'HTML'
<!doctype html><html><head><title>Saved page</title></head>
<body><h1>Saved page</h1><p>A local page for the restore benchmark.</p></body></html>
HTML
port=$(( 20000 + RANDOM % 20000 ))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
sleep 0.5
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

now() { date +%s%N; }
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

# Starts the program on a profile whose "pages.dat" lists n pages (each its own address), waits
# for the first page loaded; leaves elapsed (ms), pss (kB, after the program settled) and pages.
restore() { # n
  local n=$1 home="$work/home-$1-$RANDOM" i
  local profile="$home/data/Orvex Browser"
  mkdir -p "$profile" "$home/config" "$home/run"; chmod 700 "$home/run"
  printf '[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProperlyClosed=yes\r\n\r\n' > "$profile/obrowser.ini"
  : > "$profile/pages.dat"
  for i in $(seq "$n"); do printf 'http://127.0.0.1:%s/page.html?%s\r\n' "$port" "$i" >> "$profile/pages.dat"; done
  local out="$home/out" t0 t1
  t0=$(now)
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    "$build/instance_host" >"$out" 2>/dev/null &
  local pid=$!
  until grep -q "^LOADED:1\$" "$out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.01
  done
  t1=$(now)
  elapsed=$(( (t1 - t0) / 1000000 ))
  sleep 2
  pss=$(pss_kb "$pid")
  loaded=$(grep -c '^LOADED:' "$out" || true)
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

for n in 1 100; do
  t=(); p=()
  for r in $(seq "$runs"); do restore "$n"; t+=("$elapsed"); p+=("$pss"); done
  echo "restore of $n saved page(s) (median of $runs): active page loaded after $(printf '%s\n' "${t[@]}" | median) ms," \
       "PSS $(( $(printf '%s\n' "${p[@]}" | median) / 1024 )) MB, pages loaded $loaded"
done
