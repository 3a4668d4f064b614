#!/usr/bin/env bash
# Decoding a 24-megapixel JPEG, and decoding it and reducing it to 138 x 104, whole process
# against whole process (start-up included on both sides), runs alternating, beside ImageMagick,
# libvips and libjpeg-turbo's djpeg (writing to /dev/null). The reference tools write to a memory
# folder; ours writes nothing.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
echo "file: 6000x4000 JPEG, $(stat -c %s "$PHOTO") bytes; $RUNS runs each; target 138x104"
MEM=$(mktemp -d /dev/shm/nimbora-bench.XXXXXX)

: >"$WORK/decode" ; : >"$WORK/reduce" ; : >"$WORK/ours_decode" ; : >"$WORK/ours_reduce"
: >"$WORK/im_decode" ; : >"$WORK/im_reduce" ; : >"$WORK/vips_decode" ; : >"$WORK/vips_thumb"
: >"$WORK/djpeg_decode"
for _ in $(seq "$RUNS"); do
  t0=$(now_ms); read -r d _ _ _ < <("$BUILD/bench/bench_picture" "$PHOTO"); t1=$(now_ms)
  echo "$d" >>"$WORK/decode"
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}' >>"$WORK/ours_decode"
  time_cmd "$IM" "$PHOTO" null: >>"$WORK/im_decode"
  time_cmd vips avg "$PHOTO" >>"$WORK/vips_decode"
  time_cmd djpeg -outfile /dev/null "$PHOTO" >>"$WORK/djpeg_decode"
  t0=$(now_ms); read -r _ r _ _ < <("$BUILD/bench/bench_picture" "$PHOTO" 138 104); t1=$(now_ms)
  echo "$r" >>"$WORK/reduce"
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}' >>"$WORK/ours_reduce"
  time_cmd "$IM" "$PHOTO" -filter Box -resize '138x104!' "$MEM/im.bmp" >>"$WORK/im_reduce"
  time_cmd vipsthumbnail "$PHOTO" -s '138x104!' -o "$MEM/vips.jpg" >>"$WORK/vips_thumb"
done
# The same picture as an 8-bit RGB PNG, decoded whole process against libvips.
PNG_PHOTO="$WORK/photo.png"
[ -f "$PNG_PHOTO" ] || "$IM" "$PHOTO" "PNG24:$PNG_PHOTO"
: >"$WORK/png_ours" ; : >"$WORK/png_vips" ; : >"$WORK/png_decode"
for _ in $(seq "$RUNS"); do
  t0=$(now_ms); read -r d _ _ _ < <("$BUILD/bench/bench_picture" "$PNG_PHOTO"); t1=$(now_ms)
  echo "$d" >>"$WORK/png_decode"
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b-a)/1e6}' >>"$WORK/png_ours"
  time_cmd vips avg "$PNG_PHOTO" >>"$WORK/png_vips"
done
rm -rf "$MEM"

D=$(median <"$WORK/decode"); R=$(median <"$WORK/reduce")
OD=$(median <"$WORK/ours_decode"); OR=$(median <"$WORK/ours_reduce")
ID=$(median <"$WORK/im_decode"); IR=$(median <"$WORK/im_reduce")
VD=$(median <"$WORK/vips_decode"); VT=$(median <"$WORK/vips_thumb")
JD=$(median <"$WORK/djpeg_decode")
printf '%-48s %10s\n' "measure (median ms)" "ms"
printf '%-48s %10s\n' "Nimbora decode, whole process" "$OD"
printf '%-48s %10s\n' "ImageMagick convert photo.jpg null:" "$ID"
printf '%-48s %10s\n' "vips avg (decode)" "$VD"
printf '%-48s %10s\n' "djpeg -outfile /dev/null" "$JD"
printf '%-48s %10s\n' "Nimbora decode + reduce, whole process" "$OR"
printf '%-48s %10s\n' "ImageMagick convert -filter Box -resize" "$IR"
printf '%-48s %10s\n' "vipsthumbnail -s 138x104!" "$VT"
printf '%-48s %10s\n' "  of which in process: LoadPicture decode" "$D"
printf '%-48s %10s\n' "  of which in process: halftone reduce" "$R"
echo "ratios, whole process against whole process (Nimbora / reference, lower is faster;"
echo "goal: <= 1.00 against ImageMagick, no slower; libvips for scale):"
echo "  decode: vs ImageMagick $(ratio "$OD" "$ID"), vs vips $(ratio "$OD" "$VD") (goal <= 0.60),"
echo "          vs djpeg $(ratio "$OD" "$JD") (goal <= 1.50)"
echo "  decode + reduce: vs ImageMagick $(ratio "$OR" "$IR"), vs vipsthumbnail $(ratio "$OR" "$VT")"

PO=$(median <"$WORK/png_ours"); PV=$(median <"$WORK/png_vips"); PD=$(median <"$WORK/png_decode")
echo "file: 6000x4000 PNG (8-bit RGB), $(stat -c %s "$PNG_PHOTO") bytes; $RUNS runs each"
printf '%-48s %10s\n' "Nimbora PNG decode, whole process" "$PO"
printf '%-48s %10s\n' "vips avg photo.png (decode)" "$PV"
printf '%-48s %10s\n' "  of which in process: LoadPicture decode" "$PD"
echo "  PNG decode: vs vips $(ratio "$PO" "$PV") (goal: <= 1.00)"
