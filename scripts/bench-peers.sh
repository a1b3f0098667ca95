#!/usr/bin/env bash
# Writes the same diagram's page as PNG with this program and with two other diagram programs
# (Dia, 20 pixels a centimetre, and Graphviz's neato -n2 that keeps the positions given), each as a whole process, and
# prints wall time, CPU time and peak memory of every run. The documents are those of
# bench/view_PageImage_bench.cpp: N labelled boxes and N - 1 connectors on a 5000-pixel-wide
# page (N = 1,000 on 5000 x 1000, N = 5,000 on 5000 x 5000).
#   scripts/bench-peers.sh [BUILD_DIR] [RUNS]   a release tree (default build), runs per figure (5)
# `scripts/setup.sh bench` installs the peers (Debian packages dia and graphviz, never needed by
# the build or the tests) and the release benchmarks, then runs this.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
bench=$build/bin/bench_view_PageImage_bench
[ -x "$bench" ] || { echo "bench-peers: $bench is missing (cmake --build $build --target bench_view_PageImage_bench)" >&2; exit 2; }
for tool in dia neato /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-peers: $tool is missing (scripts/setup.sh bench)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line a run: wall seconds, CPU seconds (user + system), peak resident memory.
timed() {
  local name=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$name failed" >&2; return 1; }
  read -r wall user sys rss < "$work/time"
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v m="$rss" \
    'BEGIN { printf "%-10s %8.2f s wall %8.2f s cpu %8.1f MB\n", n, w, u + s, m / 1024 }'
}

round() {
  local n=$1
  timed tessaro "$bench" --job "$work/n$n.tqn" "$work/t$n.png"
  timed dia dia --nosplash -t png -e "$work/d$n.png" "$work/n$n.dia"
  timed graphviz neato -n2 -Tpng -o "$work/g$n.png" "$work/n$n.dot"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for n in 1000 5000; do
  "$bench" --make "$n" "$work/n$n.tqn"
  "$bench" --peers "$n" "$work"
  echo "== N = $n"
  # A first round warms the caches; then the three take turns, so a change of the machine's
  # load reaches them alike.
  round "$n" >/dev/null
  for ((r = 0; r < runs; r++)); do round "$n"; done
done
