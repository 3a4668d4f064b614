#!/usr/bin/env bash
# Peak memory of a two-pass show of 100 entries of 24-megapixel JPEGs: what the show keeps
# (each picture's top-left part a screen can show) against keeping every picture whole.
# Usage: scripts/bench-slideshow-memory.sh [screenWidth screenHeight]   (default 1920 1080)
set -euo pipefail
cd "$(dirname "$0")/.."
W=${1:-1920}
H=${2:-1080}
BUILD=build-bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_BENCH=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target slideshow_memory -j2 >/dev/null

convert -size 600x400 -seed 7 plasma:fractal -resize 6000x4000! -quality 90 "$WORK/p000.jpg"
for i in $(seq -w 1 99); do cp "$WORK/p000.jpg" "$WORK/p0$i.jpg"; done
echo "100 entries of 6000x4000 JPEG, screen ${W}x${H}, two passes"
echo "bound = baseline (resident with the decoder loaded) + entries x screen bytes; ratio = peak / bound"
"$BUILD/bench/slideshow/slideshow_memory" "$WORK" crop "$W" "$H"
echo "  goal: crop ratio <= 1.00"
"$BUILD/bench/slideshow/slideshow_memory" "$WORK" naive "$W" "$H"
echo "  (naive keeps every picture whole, for scale)"
