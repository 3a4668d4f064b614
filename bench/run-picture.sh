#!/usr/bin/env bash
# Decoding a 24-megapixel JPEG and reducing it to 138 x 104, beside ImageMagick and libvips.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
echo "file: 6000x4000 JPEG, $(stat -c %s "$PHOTO") bytes; $RUNS runs each; target 138x104"

: >"$WORK/decode" ; : >"$WORK/reduce" ; : >"$WORK/ours" ; : >"$WORK/im_decode" ; : >"$WORK/im_reduce"
: >"$WORK/vips_decode" ; : >"$WORK/vips_thumb"
for _ in $(seq "$RUNS"); do
  t0=$(now_ms); read -r d r _ _ < <("$BUILD/bench/bench_picture" "$PHOTO" 138 104); t1=$(now_ms)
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
