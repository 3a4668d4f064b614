#!/usr/bin/env bash
# The hostile files: inside the size limits, each costs without bound unless its decode is held
# to its memory and processor time. Each file goes through the program's decode path as the
# Normal view asks for it (bench_hostile: the pool, its 1-GiB budget, the whole-picture decoder;
# no window) in a process of its own under /usr/bin/time: the answer (picture or message), the
# time to it, the process's processor time and peak memory, medians of HOSTILE_RUNS runs (1).
# Goals: an answer within 5 s of processor time, under 1.5 GiB. The window's side (its longest
# gap with each file open) is bench/run-hostile-window.sh, run here when it is there.
# Sourced by scripts/bench.sh with WORK, BUILD and IM set.
HOSTILE="$WORK/hostile"
mkdir -p "$HOSTILE"
make_files="python3 $PWD/bench/hostile/make_files.py"
(
  cd "$HOSTILE" || exit 1
  if [ ! -f tile.png ]; then
    "$IM" -size 500x500 -seed 3 plasma:fractal -depth 8 tile.png
    avifenc -s 10 tile.png tile.avif >/dev/null
    heif-enc -q 50 tile.png -o tile.heic >/dev/null
  fi
  [ -f grid-1024.avif ] || $make_files grid tile.avif 32 32 grid-1024.avif
  [ -f grid-1024.heic ] || $make_files grid tile.heic 32 32 grid-1024.heic
  # The largest grids the memory limit lets through, to show what their one-call decode costs.
  if [ ! -f grid-256.avif ]; then
    "$IM" tile.png -resize '450x450!' -depth 8 tile450.png
    avifenc -s 10 tile450.png tile450.avif >/dev/null
    $make_files grid tile450.avif 16 16 grid-256.avif
  fi
  if [ ! -f grid-256.heic ]; then
    "$IM" tile.png -resize '450x450!' -depth 8 tile450.png
    heif-enc -q 50 tile450.png -o tile450.heic >/dev/null
    $make_files grid tile450.heic 16 16 grid-256.heic
  fi
  if [ ! -f scans-882.jpg ]; then
    $make_files ppm 12000 12000 | cjpeg -progressive -quality 60 >p12000.jpg
    $make_files scans p12000.jpg 882 scans-882.jpg
  fi
  if [ ! -f scans-20000.jpg ]; then
    $make_files ppm 4000 4000 | cjpeg -progressive -quality 60 >p4000.jpg
    $make_files scans p4000.jpg 20000 scans-20000.jpg
  fi
  [ -f fills-20000.emf ] || $make_files emf-fills 20000 fills-20000.emf
  [ -f polygon-1m.emf ] || $make_files emf-polygon 1000000 polygon-1m.emf
  [ -f fills-20000.wmf ] || $make_files wmf-fills 20000 fills-20000.wmf
  [ -f rle8-16000.bmp ] || $make_files bmp-rle8 16000 16000 rle8-16000.bmp
  if [ ! -f one-12000.jxl ]; then
    $make_files ppm 12000 12000 >one.ppm
    cjxl one.ppm one-12000.jxl -e 1 >/dev/null 2>&1
    rm -f one.ppm
  fi
  [ -f screen-16000.gif ] || $make_files gif-screen 16000 16000 screen-16000.gif
)
HOSTILE_RUNS=${HOSTILE_RUNS:-1}
echo "bench_hostile (the decode path, no window), $HOSTILE_RUNS runs each, medians; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %9s %9s %9s  %s\n' "file" "answer s" "cpu s" "peak MiB" "answer"
for spec in \
  "grid-1024.avif|AVIF grid of 1024 tiles of 500 x 500" \
  "grid-1024.heic|HEIC grid of 1024 tiles of 500 x 500" \
  "grid-256.avif|AVIF grid of 256 tiles of 450 x 450" \
  "grid-256.heic|HEIC grid of 256 tiles of 450 x 450" \
  "scans-882.jpg|progressive JPEG 12000 x 12000, 882 scans" \
  "scans-20000.jpg|JPEG 4000 x 4000, 20,000 scans" \
  "fills-20000.emf|EMF of 20,000 hatched fills" \
  "polygon-1m.emf|EMF polygon of 1 M points" \
  "fills-20000.wmf|WMF of 20,000 hatched fills" \
  "rle8-16000.bmp|BMP RLE8 16000 x 16000" \
  "one-12000.jxl|JPEG XL 12000 x 12000, one colour" \
  "screen-16000.gif|GIF, 16000 x 16000 logical screen"; do
  file=${spec%%|*}
  label=${spec#*|}
  answers=() ; cpus=() ; peaks=() ; said=""
  for _ in $(seq "$HOSTILE_RUNS"); do
    # A run that crashes is a row too: its answer says so.
    out=$( { /usr/bin/time -f 'TIME %U %S %M' "$BUILD/bench/bench_hostile" "$HOSTILE/$file"; } 2>&1 || true)
    last=$(printf '%s\n' "$out" | grep -v '^TIME' | tail -1 || true)
    ms=${last%% *}
    said=${last#* }
    read -r _ user sys kib < <(printf '%s\n' "$out" | grep '^TIME' || echo "TIME 0 0 0")
    answers+=("$(awk -v m="$ms" 'BEGIN {printf "%.2f", m/1000}')")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u+s}')")
    peaks+=("$(awk -v k="$kib" 'BEGIN {printf "%.0f", k/1024}')")
  done
  printf '%-44s %9s %9s %9s  %s\n' "$label" \
    "$(printf '%s\n' "${answers[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(printf '%s\n' "${peaks[@]}" | median)" "$said"
done
echo "goals: an answer within 5 s of processor time, peak under 1536 MiB"
if [ -f bench/run-hostile-window.sh ]; then
  # shellcheck source=/dev/null
  source bench/run-hostile-window.sh
fi
