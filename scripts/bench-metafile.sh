#!/usr/bin/env bash
# Render time of the metafile player per fixture, beside rsvg-convert rendering the SVG the
# fixture was exported from, at the same size, in the same run. Includes Inkscape's own
# "about" screen (about 27,000 records) exported to EMF here when Inkscape is installed.
# Usage: scripts/bench-metafile.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BUILD=${NIMBORA_BENCH_BUILD:-build-bench}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DATA=tests/data/metafile

bash scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_BENCH=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target bench_metafile -j2 >/dev/null
DRIVER="$BUILD/bench/metafile/bench_metafile"

# Pairs of metafile and the SVG it came from.
pairs=()
for f in "$DATA"/inkscape-*.emf "$DATA"/inkscape-*.wmf "$DATA"/libreoffice-*.emf "$DATA"/libreoffice-*.wmf; do
  name=$(basename "$f"); name=${name#*-}; name=${name%.*}
  pairs+=("$f" "$DATA/source/$name.svg")
done
ABOUT=/usr/share/inkscape/screens/about.svg
if command -v inkscape >/dev/null && [ -e "$ABOUT" ]; then
  mkdir -p "$WORK/profile"
  INKSCAPE_PROFILE_DIR="$WORK/profile" inkscape --export-type=emf --export-filename="$WORK/inkscape-about.emf" "$ABOUT" 2>/dev/null
  pairs+=("$WORK/inkscape-about.emf" "$ABOUT")
else
  echo "(Inkscape not installed: the large 'about' fixture is left out)"
fi

now_ms() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m}'; }
wall() {  # wall milliseconds of one run of the command
  local t0 t1
  t0=$(now_ms); "$@" >/dev/null 2>&1; t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}'
}

echo "$RUNS runs each; median wall ms of a whole process that renders and writes a PNG"
printf '%-28s %9s %10s %10s %10s %7s\n' "fixture" "size" "in-proc" "Nimbora" "rsvg" "ratio"
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  mf=${pairs[i]}; svg=${pairs[i+1]}
  read -r w h inproc < <("$DRIVER" "$mf" "$RUNS" 2>/dev/null)
  : >"$WORK/ours"; : >"$WORK/rsvg"
  for _ in $(seq "$RUNS"); do
    wall "$DRIVER" "$mf" 1 "$WORK/ours.png" >>"$WORK/ours"
    wall rsvg-convert -w "$w" -h "$h" -o "$WORK/rsvg.png" "$svg" >>"$WORK/rsvg"
  done
  O=$(median <"$WORK/ours"); R=$(median <"$WORK/rsvg")
  printf '%-28s %9s %10s %10s %10s %7s\n' "$(basename "$mf")" "${w}x${h}" "$inproc" "$O" "$R" \
    "$(awk -v a="$O" -v b="$R" 'BEGIN {printf "%.2f", a/b}')"
done
echo "ratio = Nimbora / rsvg-convert (lower is faster); in-proc = render only, no start-up or PNG"
