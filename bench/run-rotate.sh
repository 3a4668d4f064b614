#!/usr/bin/env bash
# A 45-degree turn of a 24-megapixel photo through the rotate window (one column per turn of the
# event loop), beside the bare loop over the same mapping and ImageMagick's -rotate 45.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
"$BUILD/bench/bench_rotate" --reps "$RUNS" --picture "$PHOTO" --convert "$IM"
