#!/usr/bin/env bash
# The edits of a camera's JPEG (part of the camera section, sourced by run-camera.sh):
# - a lossless quarter turn of the 24-megapixel photo by our driver, whole process, against
#   `jpegtran -rotate 90 -perfect -copy all` on the same file, runs interleaved, each writing
#   beside the file; then the pixels of both results, decoded by djpeg, compared (goal: ratio
#   <= 1.2, pixels equal);
# - Supr in the main window's steady walk (a key every 0.6 s) through copies of the photo: the
#   median and slowest time from the key to the next picture painted (goal: <= 50 ms). The files
#   go to a trash of the run's own: HOME and XDG_DATA_HOME point into WORK, never at the user's.
CAM="$WORK/camera-edit"
rm -rf "$CAM"
mkdir -p "$CAM/walk" "$CAM/home/data"
DRIVER="$BUILD/bench/bench_camera_edit"
JPEGTRAN=$(command -v jpegtran)

ours=() theirs=()
for ((i = 0; i < RUNS; i++)); do
  cp "$PHOTO" "$CAM/ours.jpg"
  ours+=("$(time_cmd "$DRIVER" turn "$CAM/ours.jpg")")
  theirs+=("$(time_cmd "$JPEGTRAN" -rotate 90 -perfect -copy all -outfile "$CAM/theirs.jpg" "$PHOTO")")
done
m_ours=$(printf '%s\n' "${ours[@]}" | median)
m_theirs=$(printf '%s\n' "${theirs[@]}" | median)
cp "$PHOTO" "$CAM/ours.jpg"
"$DRIVER" turn "$CAM/ours.jpg"
if cmp -s <(djpeg -ppm "$CAM/ours.jpg") <(djpeg -ppm "$CAM/theirs.jpg"); then same=yes; else same=NO; fi
echo "lossless turn of 6000x4000: ours ${m_ours} ms, jpegtran ${m_theirs} ms, ratio $(ratio "$m_ours" "$m_theirs") (goal <= 1.2); pixels equal: $same"

for ((i = 0; i < 8; i++)); do cp "$PHOTO" "$CAM/walk/$i.jpg"; done
line=$(HOME="$CAM/home" XDG_DATA_HOME="$CAM/home/data" NIMBORA_BENCH_PRIVATE_TRASH=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$DRIVER" supr "$CAM/walk" 2>/dev/null | tail -1)
echo "Supr to the next picture painted (steady walk, 7 steps): $line (goal: supr_to_paint_ms <= 50)"
echo "trashed into the run's own trash: $(ls "$CAM/home/data/Trash/files" 2>/dev/null | wc -l) files"
rm -rf "$CAM"
