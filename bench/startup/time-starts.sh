#!/usr/bin/env bash
# Runs inside one display server (X, or Wayland with BENCH_QPA=wayland): times each program from process start to its main window's first
# frame (the programs end there when NIMBORA_EXIT_AFTER_FIRST_FRAME is set), runs interleaved.
# Usage: time-starts.sh RUNS OUT_DIR NAME=PROGRAM...   Writes OUT_DIR/NAME.wall and NAME.cpu (ms).
set -euo pipefail
runs=$1 out=$2; shift 2
export NIMBORA_EXIT_AFTER_FIRST_FRAME=1
if [ -n "${BENCH_QPA:-}" ]; then export QT_QPA_PLATFORM=$BENCH_QPA; else unset QT_QPA_PLATFORM; fi
TIMEFORMAT='%3R %3U %3S'
one() {  # prints "wall_ms cpu_ms" of one start
  local t
  t=$({ time "$1" >/dev/null 2>&1; } 2>&1)
  awk '{printf "%.1f %.1f\n", $1 * 1000, ($2 + $3) * 1000}' <<<"$t"
}
for spec in "$@"; do : >"$out/${spec%%=*}.wall"; : >"$out/${spec%%=*}.cpu"; one "${spec#*=}" >/dev/null; done
for _ in $(seq "$runs"); do
  for spec in "$@"; do
    read -r wall cpu < <(one "${spec#*=}")
    echo "$wall" >>"$out/${spec%%=*}.wall"
    echo "$cpu" >>"$out/${spec%%=*}.cpu"
  done
done
