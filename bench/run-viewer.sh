#!/usr/bin/env bash
# The Normal picture: three zoom steps of a 24-megapixel picture, the scroll repaint and the fit,
# beside the naive surface that scales the whole picture with QImage::scaled.
# Sourced by scripts/bench.sh with RUNS and BUILD set.
for power in 5 50; do  # three steps of 50 reach 20250 x 13500, a 1 GB naive bitmap
  echo "Normal picture, zoom power $power, 3 steps (median ms of $RUNS; memory MB):"
  paste <("$BUILD/bench/viewer/bench_viewer" virtual "$power" 3 "$RUNS" 2>/dev/null) \
        <("$BUILD/bench/viewer/bench_viewer" naive "$power" 3 "$RUNS" 2>/dev/null) |
    awk '{r = ($2 > 0) ? $4 / $2 : 0; printf "  %-26s ours %9.3f  QImage::scaled %9.3f  ratio %8.1f\n", $1, $2, $4, r}'
done
