#!/usr/bin/env bash
# Colours against Little CMS's own tool: for pictures with embedded Display P3, Adobe RGB,
# ProPhoto, a lookup-table RGB profile, a CMYK JPEG with a press profile, a grey JPEG with a grey
# profile, and PNGs with gAMA/cHRM, the mean and the largest CIEDE2000 between our sRGB and
# transicc's (liblcms2-utils) on the same samples of the file (goal: mean <= 1, largest <= 3).
# Then the time a Display P3 profile adds to a 24-megapixel JPEG's decode (goal: <= 10 %).
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD, IM and PHOTO set.
DRIVER="$BUILD/bench/bench_colour"
COL="$WORK/colour"
mkdir -p "$COL"
BASE="$COL/base.jpg"
[ -f "$BASE" ] || "$IM" -size 300x200 -seed 11 plasma:fractal -resize '1200x800!' -quality 95 "$BASE"
"$DRIVER" profile p3 "$COL/p3.icc"
"$DRIVER" profile prophoto "$COL/prophoto.icc"
"$DRIVER" profile table "$COL/table.icc"
ICC=/usr/share/color/icc
"$DRIVER" embed "$BASE" "$COL/p3.icc" "$COL/p3.jpg"
"$DRIVER" embed "$BASE" "$ICC/compatibleWithAdobeRGB1998.icc" "$COL/adobe.jpg"
"$DRIVER" embed "$BASE" "$COL/prophoto.icc" "$COL/prophoto.jpg"
"$DRIVER" embed "$BASE" "$COL/table.icc" "$COL/table.jpg"
[ -f "$COL/cmyk0.jpg" ] || "$IM" "$BASE" -colorspace CMYK -quality 95 "$COL/cmyk0.jpg"
"$DRIVER" embed "$COL/cmyk0.jpg" "$ICC/ghostscript/default_cmyk.icc" "$COL/cmyk.jpg"
[ -f "$COL/grey0.jpg" ] || "$IM" "$BASE" -colorspace Gray -quality 95 "$COL/grey0.jpg"
"$DRIVER" embed "$COL/grey0.jpg" "$ICC/Gray.icc" "$COL/grey.jpg"
"$DRIVER" png "$BASE" 0.5555556 "$COL/gama-chrm.png" 0.3127 0.3290 0.64 0.33 0.21 0.71 0.15 0.06
"$DRIVER" png "$BASE" 0.3846154 "$COL/gama.png"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); 1024 samples a picture"
printf '%-34s %10s %10s\n' "picture (profile)" "mean dE00" "max dE00"
for f in p3.jpg adobe.jpg prophoto.jpg table.jpg cmyk.jpg grey.jpg gama-chrm.png gama.png; do
  rm -f "$COL/$f.icc"
  read -r intent _ < <("$DRIVER" devices "$COL/$f" 1024 "$COL/$f")
  transicc -i "$COL/$f.icc" -t"$intent" -b -n -s <"$COL/$f.in" 2>/dev/null | grep -E '^-?[0-9]' >"$COL/$f.ref"
  read -r mean most < <("$DRIVER" compare "$COL/$f" 1024 "$COL/$f.ref")
  printf '%-34s %10s %10s\n' "$f" "$mean" "$most"
done
echo "goal: mean <= 1, largest <= 3"

# The same 24-megapixel JPEG data with and without a Display P3 profile, decoded in turn.
"$DRIVER" embed "$PHOTO" "$COL/p3.icc" "$COL/photo-p3.jpg"
read -r with without cwith cwithout < <("$DRIVER" time "$COL/photo-p3.jpg" "$PHOTO" "$RUNS")
added() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (a/b-1)*100}'; }
printf '%-48s %10s %10s\n' "24-MP JPEG decode, median ms" "wall" "processor"
printf '%-48s %10s %10s\n' "with Display P3" "$with" "$cwith"
printf '%-48s %10s %10s\n' "the same without a profile" "$without" "$cwithout"
printf '%-48s %9s%% %9s%%\n' "added" "$(added "$with" "$without")" "$(added "$cwith" "$cwithout")"
echo "goal: <= 10 % wall; the conversion runs on a thread of its own beside the decode, so on a"
echo "busy machine (load above the cores) the wall figure counts all of its processor time"
