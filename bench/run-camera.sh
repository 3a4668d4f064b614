#!/usr/bin/env bash
# Camera files: RAW pictures (run-camera-raw.sh) and the edits of a camera's JPEG
# (run-camera-edit.sh), each part when it is there. Sourced by scripts/bench.sh with RUNS, WORK,
# BUILD, IM and PHOTO set.
for part in raw edit; do
  if [ -f "bench/run-camera-$part.sh" ]; then
    # shellcheck source=/dev/null
    source "bench/run-camera-$part.sh"
  fi
done
