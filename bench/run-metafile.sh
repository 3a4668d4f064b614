#!/usr/bin/env bash
# Render time of the metafile player per fixture, beside rsvg-convert (its own script).
# Sourced by scripts/bench.sh with RUNS and BUILD set.
NIMBORA_BENCH_BUILD="$BUILD" bash scripts/bench-metafile.sh "$RUNS"
