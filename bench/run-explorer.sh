#!/usr/bin/env bash
# Explorer preview: a click on the 24-megapixel photo until its preview is painted, and one
# scroll repaint, beside ImageMagick decoding the same file.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM, PHOTO and the timing helpers set.
: >"$WORK/click" ; : >"$WORK/scroll" ; : >"$WORK/paint" ; : >"$WORK/copy" ; : >"$WORK/im_decode_x"
for _ in $(seq "$RUNS"); do
  read -r c s p w < <(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_explorer" "$PHOTO" 2000 2>/dev/null)
  echo "$c" >>"$WORK/click"; echo "$s" >>"$WORK/scroll"; echo "$p" >>"$WORK/paint"; echo "$w" >>"$WORK/copy"
  time_cmd "$IM" "$PHOTO" null: >>"$WORK/im_decode_x"
done
C=$(median <"$WORK/click"); S=$(median <"$WORK/scroll"); P=$(median <"$WORK/paint"); W=$(median <"$WORK/copy")
X=$(median <"$WORK/im_decode_x")
printf '%-44s %10s\n' "explorer: click to preview painted (ms)" "$C"
printf '%-44s %10s\n' "explorer: scroll repaint, on screen (us)" "$S"
printf '%-44s %10s\n' "explorer: scroll paint, viewport only (us)" "$P"
printf '%-44s %10s\n' "copy of the whole picture, for scale (ms)" "$W"
printf '%-44s %10s\n' "ImageMagick convert photo.jpg null: (ms)" "$X"
echo "  click to preview vs ImageMagick decode: $(ratio "$C" "$X")"
echo "  scroll paint vs one whole-picture copy: $(awk -v p="$P" -v w="$W" 'BEGIN {printf "%.4f", p/1000/w}')"
