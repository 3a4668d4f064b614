#!/usr/bin/env bash
# Camera RAW files and shooting details (part of the camera section, bench/run-camera.sh).
# A 24-megapixel DNG made here by the test support's DNG writer (a photo-like scene, a
# 1616-pixel preview), never a camera maker's sample:
# - the Normal view's first look (the embedded preview stretched to the part in view), in
#   process, against its 150 ms goal;
# - the full development, whole process: ours (bench_picture, which decodes with LoadPicture and
#   exits) beside LibRaw's own dcraw_emu (camera white balance, sRGB, 8 bits, the PPM to a memory
#   folder), interleaved; goal ratio <= 1.2;
# - thumbnails' pictures of 100 RAW files (links to the one DNG, so the disk is not measured),
#   first visit, beside 100 times one development; goal ratio <= 0.1;
# - the properties sheet with shooting details on the 24-megapixel JPEG, in process; goal 20 ms.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM and PHOTO set.
DRIVER="$BUILD/bench/bench_camera_raw"
DNG="$WORK/camera.dng"
[ -f "$DNG" ] || "$DRIVER" make-dng "$DNG" 6000 4000
EXIF_JPEG="$WORK/camera-exif.jpg"
[ -f "$EXIF_JPEG" ] || "$DRIVER" make-exif "$PHOTO" "$EXIF_JPEG"
MEM=$(mktemp -d /dev/shm/nimbora-raw.XXXXXX)
# Both sides read the same copy in memory; dcraw_emu writes its picture beside it.
cp "$DNG" "$MEM/camera.dng"
echo "files: 6000x4000 DNG of $(stat -c %s "$DNG") bytes; $RUNS runs each, interleaved"

: >"$WORK/raw-ours"; : >"$WORK/raw-dcraw"
for _ in $(seq "$RUNS"); do
  time_cmd "$BUILD/bench/bench_picture" "$MEM/camera.dng" >>"$WORK/raw-ours"
  time_cmd dcraw_emu -w -o 1 "$MEM/camera.dng" >>"$WORK/raw-dcraw"
done
ours=$(median <"$WORK/raw-ours"); dcraw=$(median <"$WORK/raw-dcraw")

look=$("$DRIVER" first-look "$MEM/camera.dng" "$RUNS")

links=()
for i in $(seq 100); do ln -f "$MEM/camera.dng" "$MEM/raw-$i.dng"; links+=("$MEM/raw-$i.dng"); done
thumbs=$("$DRIVER" thumbs "${links[@]}")
read -r props rows < <("$DRIVER" properties "$EXIF_JPEG" "$RUNS")
rm -rf "$MEM"

printf '%-52s %10s %10s %8s %s\n' "RAW (median ms)" "ours" "reference" "ratio" "goal"
printf '%-52s %10s %10s %8s %s\n' "first look at the preview (in process)" "$look" "-" "-" "<= 150 ms"
printf '%-52s %10s %10s %8s %s\n' "development, whole process, vs dcraw_emu" "$ours" "$dcraw" \
  "$(ratio "$ours" "$dcraw")" "<= 1.2"
dev100=$(awk -v a="$ours" 'BEGIN {printf "%.1f", 100 * a}')
printf '%-52s %10s %10s %8s %s\n' "100 thumbnails vs 100 developments" "$thumbs" "$dev100" \
  "$(ratio "$thumbs" "$dev100")" "<= 0.1"
printf '%-52s %10s %10s %8s %s\n' "properties with $rows shooting details (in process)" "$props" "-" "-" "<= 20 ms"
