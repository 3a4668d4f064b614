#!/usr/bin/env bash
# Thumbnails of 200 camera-sized JPEGs, beside vipsthumbnail and ImageMagick.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
# --- Thumbnails: 200 camera-sized JPEGs (4000 x 3000), made once, never committed.
THUMBS="$WORK/thumbs200"
if [ "$(ls "$THUMBS" 2>/dev/null | wc -l)" -ne 200 ]; then
  mkdir -p "$WORK/seed" "$THUMBS"
  for s in 1 2 3; do
    "$IM" -size 800x600 -seed "$s" plasma:fractal -resize '4000x3000!' -attenuate 0.4 +noise Gaussian \
      -quality 90 "$WORK/seed/s$s.jpg"
    "$IM" "$WORK/seed/s$s.jpg" -flop -quality 90 "$WORK/seed/s${s}f.jpg"
  done
  seeds=("$WORK"/seed/*.jpg)
  for i in $(seq 0 199); do
    cp "${seeds[$((i % ${#seeds[@]}))]}" "$(printf '%s/img%03d.jpg' "$THUMBS" "$i")"
  done
fi
OUT="$WORK/out"; mkdir -p "$OUT"
RESULTS="$WORK/thumbs-results.txt"; : > "$RESULTS"

timed() {  # name command...: appends "name wall user sys maxrss_kb"
  local name=$1; shift
  /usr/bin/time -o "$WORK/time.txt" -f '%e %U %S %M' "$@" >/dev/null 2>&1
  echo "$name $(tail -1 "$WORK/time.txt")" >> "$RESULTS"
}
for r in $(seq "$RUNS"); do
  rm -rf "${OUT:?}"/*
  timed nimbora $BUILD/bench/bench_thumbs "$THUMBS"
  timed nimbora-1core $BUILD/bench/bench_thumbs "$THUMBS" --ahead 0
  timed vipsthumbnail env VIPS_CONCURRENCY=1 vipsthumbnail -s 138x104 -o "$OUT/%s.jpg" "$THUMBS"/*.jpg
  timed imagemagick "${IM/convert/mogrify}" -path "$OUT" -define jpeg:size=276x208 -thumbnail 138x104 "$THUMBS"/*.jpg
done

echo "Thumbnails of 200 JPEGs of 4000 x 3000 (median of $RUNS runs; load average $(cut -d' ' -f1 /proc/loadavg)):"
python3 - "$RESULTS" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, wall, user, sys_, rss = line.split()
    rows.setdefault(name, []).append((float(wall), float(user) + float(sys_), int(rss) / 1024))
med = {n: tuple(statistics.median(v[i] for v in vals) for i in range(3)) for n, vals in rows.items()}
print(f"{'tool':15} {'wall s':>8} {'cpu s':>8} {'files/s':>8} {'peak MiB':>9}")
for n, (w, c, m) in med.items():
    print(f"{n:15} {w:8.2f} {c:8.2f} {200 / w:8.1f} {m:9.1f}")
for ours in ("nimbora", "nimbora-1core"):
    for ref in ("vipsthumbnail", "imagemagick"):
        print(f"{ours} / {ref}: wall {med[ours][0] / med[ref][0]:.2f}x, cpu {med[ours][1] / med[ref][1]:.2f}x")
PY
