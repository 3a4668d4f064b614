#!/usr/bin/env bash
# Decoding a 6-megapixel photo as HEIC, AVIF and JPEG XL: our whole process (bench_picture, which
# given no size only decodes with LoadPicture and exits) beside ImageMagick (HEIC, AVIF; it
# decodes them with libheif) and each format's own decoder tool, whole process against whole
# process, on the same file. The tools write a raw Y4M into a memory folder (djxl writes
# nothing); ours writes nothing. Figures on all cores, then pinned to one core (taskset).
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM and PHOTO set.
MEM=$(mktemp -d /dev/shm/nimbora-formats.XXXXXX)
SRC="$WORK/formats-src.png"
[ -f "$SRC" ] || "$IM" "$PHOTO" -resize 3000x2000! "$SRC"
[ -f "$WORK/photo.heic" ] || heif-enc -q 80 "$SRC" -o "$WORK/photo.heic" >/dev/null
[ -f "$WORK/photo.avif" ] || avifenc -j all -s 8 --min 15 --max 30 "$SRC" "$WORK/photo.avif" >/dev/null
[ -f "$WORK/photo.jxl" ] || cjxl -d 1 "$SRC" "$WORK/photo.jxl" 2>/dev/null
echo "files: 3000x2000 photo, HEIC $(stat -c %s "$WORK/photo.heic") bytes, AVIF $(stat -c %s "$WORK/photo.avif")" \
  "bytes, JPEG XL $(stat -c %s "$WORK/photo.jxl") bytes; $RUNS runs each, interleaved"

# One measure: name, then the command; the file "$WORK/fmt-<name>" collects its milliseconds.
measures=()
add() { measures+=("$1"); eval "cmd_$1=(\"\${@:2}\")"; : >"$WORK/fmt-$1"; }
for pin in all one; do
  P=(); [ "$pin" = one ] && P=(taskset -c 0)
  add "heic_ours_$pin" "${P[@]}" "$BUILD/bench/bench_picture" "$WORK/photo.heic"
  add "heic_im_$pin" "${P[@]}" "$IM" "$WORK/photo.heic" null:
  add "heic_tool_$pin" "${P[@]}" heif-convert "$WORK/photo.heic" "$MEM/out.y4m"
  add "avif_ours_$pin" "${P[@]}" "$BUILD/bench/bench_picture" "$WORK/photo.avif"
  add "avif_im_$pin" "${P[@]}" "$IM" "$WORK/photo.avif" null:
  add "avif_tool_$pin" "${P[@]}" avifdec "$WORK/photo.avif" "$MEM/out.y4m"
  add "jxl_ours_$pin" "${P[@]}" "$BUILD/bench/bench_picture" "$WORK/photo.jxl"
  add "jxl_tool_$pin" "${P[@]}" djxl "$WORK/photo.jxl"
done
for _ in $(seq "$RUNS"); do
  for m in "${measures[@]}"; do
    eval "cmd=(\"\${cmd_$m[@]}\")"
    time_cmd "${cmd[@]}" >>"$WORK/fmt-$m"
  done
done
rm -rf "$MEM"

med() { median <"$WORK/fmt-$1"; }
printf '%-40s %10s %10s\n' "whole process (median ms)" "all cores" "one core"
row() { printf '%-40s %10s %10s\n' "$1" "$(med "$2_all")" "$(med "$2_one")"; }
row "Nimbora HEIC" heic_ours; row "ImageMagick HEIC null:" heic_im; row "heif-convert HEIC to y4m" heic_tool
row "Nimbora AVIF" avif_ours; row "ImageMagick AVIF null:" avif_im; row "avifdec AVIF to y4m" avif_tool
row "Nimbora JPEG XL" jxl_ours; row "djxl JPEG XL (no output)" jxl_tool
# heif-convert and avifdec write the decoder's YUV as it is; ours and ImageMagick also convert to RGB.
echo "ratios (Nimbora / reference, lower is faster; goal: at most 1.0 against ImageMagick, 1.2 against djxl):"
for pin in all one; do
  echo "  $pin: HEIC vs ImageMagick $(ratio "$(med heic_ours_$pin)" "$(med heic_im_$pin)")," \
    "vs heif-convert $(ratio "$(med heic_ours_$pin)" "$(med heic_tool_$pin)");" \
    "AVIF vs ImageMagick $(ratio "$(med avif_ours_$pin)" "$(med avif_im_$pin)")," \
    "vs avifdec $(ratio "$(med avif_ours_$pin)" "$(med avif_tool_$pin)");" \
    "JPEG XL vs djxl $(ratio "$(med jxl_ours_$pin)" "$(med jxl_tool_$pin)")"
done
