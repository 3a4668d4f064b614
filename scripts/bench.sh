#!/usr/bin/env bash
# Builds the timing drivers and runs them beside ImageMagick and vipsthumbnail on the same
# 24-megapixel JPEG, several times each in the same run; prints medians and ratios.
# Usage: scripts/bench.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BUILD=build-bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# NIMBORA_BENCH_DRIVER names an already built driver and skips the build.
DRIVER=${NIMBORA_BENCH_DRIVER:-$BUILD/bench/bench_picture}
if [ -z "${NIMBORA_BENCH_DRIVER:-}" ]; then
  scripts/install-deps.sh
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_BENCH=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target bench_picture -j2 >/dev/null
fi

# Time ImageMagick's own binary, not any wrapper that PATH may put in front of it.
IM=$(command -v convert-im6.q16 || command -v magick || command -v convert)
PHOTO="$WORK/photo.jpg"
# A smooth, photo-like 6000 x 4000 picture (24 megapixels).
convert -size 600x400 -seed 7 plasma:fractal -resize 6000x4000! -quality 90 "$PHOTO"
echo "file: 6000x4000 JPEG, $(stat -c %s "$PHOTO") bytes; $RUNS runs each; target 138x104"

now_ms() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m}'; }
time_cmd() {  # prints wall milliseconds of one run of the command
  local t0 t1
  t0=$(now_ms); "$@" >/dev/null 2>&1; t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}'
}

: >"$WORK/decode" ; : >"$WORK/reduce" ; : >"$WORK/ours" ; : >"$WORK/im_decode" ; : >"$WORK/im_reduce"
: >"$WORK/vips_decode" ; : >"$WORK/vips_thumb"
for _ in $(seq "$RUNS"); do
  t0=$(now_ms); read -r d r _ _ < <("$DRIVER" "$PHOTO" 138 104); t1=$(now_ms)
  echo "$d" >>"$WORK/decode"; echo "$r" >>"$WORK/reduce"
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}' >>"$WORK/ours"
  time_cmd "$IM" "$PHOTO" null: >>"$WORK/im_decode"
  time_cmd "$IM" "$PHOTO" -filter Box -resize '138x104!' "$WORK/im.bmp" >>"$WORK/im_reduce"
  time_cmd vips avg "$PHOTO" >>"$WORK/vips_decode"
  time_cmd vipsthumbnail "$PHOTO" -s '138x104!' -o "$WORK/vips.jpg" >>"$WORK/vips_thumb"
done

D=$(median <"$WORK/decode"); R=$(median <"$WORK/reduce"); O=$(median <"$WORK/ours")
ID=$(median <"$WORK/im_decode"); IR=$(median <"$WORK/im_reduce")
VD=$(median <"$WORK/vips_decode"); VT=$(median <"$WORK/vips_thumb")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
printf '%-44s %10s\n' "measure (median ms)" "ms"
printf '%-44s %10s\n' "Nimbora LoadPicture decode (in process)" "$D"
printf '%-44s %10s\n' "Nimbora halftone reduce to 138x104" "$R"
printf '%-44s %10s\n' "Nimbora whole process (decode + reduce)" "$O"
printf '%-44s %10s\n' "ImageMagick convert photo.jpg null:" "$ID"
printf '%-44s %10s\n' "ImageMagick convert -filter Box -resize" "$IR"
printf '%-44s %10s\n' "vips avg (decode)" "$VD"
printf '%-44s %10s\n' "vipsthumbnail -s 138x104!" "$VT"
echo "ratios (Nimbora / reference, lower is faster):"
echo "  decode: vs ImageMagick $(ratio "$D" "$ID"), vs vips $(ratio "$D" "$VD")"
echo "  decode + reduce, whole process: vs ImageMagick $(ratio "$O" "$IR"), vs vipsthumbnail $(ratio "$O" "$VT")"

echo
echo "metafile player:"
bash scripts/bench-metafile.sh "$RUNS"
