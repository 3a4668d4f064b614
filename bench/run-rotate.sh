#!/usr/bin/env bash
# A 45-degree turn of a 24-megapixel photo through the rotate window (one column per turn of the
# event loop), against the bare loop over the same mapping into a result it allocates and fills,
# runs alternating in one process; ImageMagick's -rotate 45 for scale.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
"$BUILD/bench/bench_rotate" --reps "$RUNS" --picture "$PHOTO" --convert "$IM"
