#!/usr/bin/env bash
# The Normal picture's surface against the naive one (QImage::scaled to the shown size) on a
# 24-megapixel picture: zoom steps, a scroll repaint and a fit, with each run's peak memory.
# Usage: bench/run_viewer.sh   (from the repository root)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_BENCH=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target bench_viewer -j2 >/dev/null
for args in "5 3" "50 3"; do  # 3 steps of 50 reach 20250 x 13500 (the naive bitmap is 1 GB)
  set -- $args
  echo "== zoom power $1, $2 steps (ms, median of 5; memory in MB)"
  paste <("$BUILD/bench/bench_viewer" virtual "$1" "$2") <("$BUILD/bench/bench_viewer" naive "$1" "$2") |
    awk '{r = ($2 > 0) ? $4 / $2 : 0; printf "%-28s ours %9.3f  naive %9.3f  naive/ours %8.1f\n", $1, $2, $4, r}'
done
