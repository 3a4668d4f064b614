#!/usr/bin/env bash
# Camera files. Each part of the section is its own script, bench/run-camera-<part>.sh.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM and PHOTO set.
for part in bench/run-camera-*.sh; do
  # shellcheck source=/dev/null
  source "$part"
done
