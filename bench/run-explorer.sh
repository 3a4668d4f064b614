#!/usr/bin/env bash
# Explorer preview: a click on the 24-megapixel photo until its preview is painted, against the
# decode of the same file, both in one process with runs alternating; and one scroll repaint.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM, PHOTO and the timing helpers set.
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_explorer" "$PHOTO" --reps "$RUNS" --scrolls 2000 2>/dev/null
