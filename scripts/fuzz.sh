#!/usr/bin/env bash
# Fuzzing campaigns, run by hand: before a change to a reader of outside bytes lands, fuzz that
# reader for a while (the test command only replays the committed corpora, it never fuzzes).
#
#   scripts/fuzz.sh                       every target, 300 seconds each
#   scripts/fuzz.sh platform_ImageCodec   one target (the name of its fuzz/corpus/ folder)
#   scripts/fuzz.sh platform_ImageCodec 3600
#
# The targets are built with clang in build-fuzz/ (a tree of its own, with AddressSanitizer and
# UndefinedBehaviorSanitizer). A campaign starts from fuzz/corpus/<target>/ and never writes
# there: new inputs go to build-fuzz/fuzz-work/<target>/, and an input that crashes, leaks, runs
# past 10 seconds or needs more than 512 MB goes to build-fuzz/fuzz-findings/<target>/. Fix the
# fault, then copy the input into fuzz/corpus/<target>/ so that every later test run replays it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

only="${1:-}"
seconds="${2:-300}"
jobs="${JOBS:-$(nproc)}"
if [ -n "$only" ] && [ ! -d "fuzz/corpus/$only" ]; then
  echo "fuzz: no corpus fuzz/corpus/$only/ (targets: $(ls fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARO_SANITIZE=ON -DTESSARO_FUZZ=ON -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers

found=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  binary="build-fuzz/bin/fuzz_${target}_fuzz"
  [ -x "$binary" ] || { echo "fuzz: no target for $corpus" >&2; exit 2; }
  work="build-fuzz/fuzz-work/$target"
  findings="build-fuzz/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  echo "fuzz: $target for ${seconds}s"
  export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp"
  export ASAN_OPTIONS="fast_unwind_on_malloc=0"
  # The first folder receives new inputs; the committed corpus is only read.
  "$binary" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=10 \
    -artifact_prefix="$findings/" "$work" "$corpus" 2>"build-fuzz/fuzz-$target.log" || true
  if compgen -G "$findings/*" >/dev/null; then
    found=1
    echo "fuzz: $target found faults (log: build-fuzz/fuzz-$target.log):"
    ls -1 "$findings"
  fi
done
exit $found
