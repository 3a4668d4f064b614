#!/usr/bin/env bash
# Builds the timing drivers and runs each benchmark beside reference tools (ImageMagick, libvips)
# on the same files in the same run; prints medians and ratios.
# Usage: scripts/bench.sh [section ...]   sections: the bench/run-*.sh names (default: all)
#        RUNS=n (default 5), BENCH_DIR=folder for the generated inputs (default: a fresh temp folder)
#        responsive only: RESPONSIVE="scenario ..." (default all), GAP_RUNS=n (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

RUNS=${RUNS:-5}
BUILD=${NIMBORA_BENCH_BUILD:-build-bench}
if [ -n "${BENCH_DIR:-}" ]; then
  WORK=$BENCH_DIR; mkdir -p "$WORK"
else
  WORK=$(mktemp -d); trap 'rm -rf "$WORK"' EXIT
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_BENCH=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" >/dev/null

# Time ImageMagick's own binary, not any wrapper that PATH may put in front of it.
IM=$(command -v convert-im6.q16 || command -v magick || command -v convert)

now_ms() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
time_cmd() {  # prints wall milliseconds of one run of the command
  local t0 t1
  t0=$(now_ms); "$@" >/dev/null 2>&1; t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}'
}
# The 24-megapixel photo several sections share.
PHOTO="$WORK/photo.jpg"
[ -f "$PHOTO" ] || "$IM" -size 600x400 -seed 7 plasma:fractal -resize 6000x4000! -quality 90 "$PHOTO"

sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
  # run-<section>-<part>.sh is a part its section's script runs.
  for f in bench/run-*.sh; do
    name=$(basename "$f" .sh | sed 's/^run-//')
    [[ $name == *-* ]] || sections+=("$name")
  done
fi
for s in "${sections[@]}"; do
  echo "== $s"
  # shellcheck source=/dev/null
  source "bench/run-$s.sh"
  echo
done
