#!/usr/bin/env bash
# Thumbnails: 200 camera-sized JPEGs (first and second visit, through the shared thumbnail cache)
# beside vipsthumbnail and ImageMagick, and a folder of 10,000 small pictures.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
# --- 200 camera-sized JPEGs (4000 x 3000), made once, never committed.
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
# The reference tools write their thumbnails to a memory folder: the disk is not what is compared.
SHM=/dev/shm; [ -d "$SHM" ] && [ -w "$SHM" ] || SHM=$WORK
OUT=$(mktemp -d "$SHM/nimbora-thumbs.XXXXXX")
RESULTS="$WORK/thumbs-results.txt"; : > "$RESULTS"
CORE=${CORE:-0}

timed() {  # name command...: appends "name wall user sys maxrss_kb"
  local name=$1; shift
  /usr/bin/time -o "$WORK/time.txt" -f '%e %U %S %M' "$@" >/dev/null 2>&1
  echo "$name $(tail -1 "$WORK/time.txt")" >> "$RESULTS"
}
# Our builds keep their thumbnails in $XDG_CACHE_HOME/thumbnails: a fresh one is a first visit,
# the same one again a second visit.
visit() {  # name cache-folder command...
  local name=$1 cache=$2; shift 2
  timed "$name" env XDG_CACHE_HOME="$cache" "$@"
}
for r in $(seq "$RUNS"); do
  rm -rf "${OUT:?}"/* "$WORK"/cache-*
  visit first "$WORK/cache-all" "$BUILD/bench/bench_thumbs" "$THUMBS"
  visit second "$WORK/cache-all" "$BUILD/bench/bench_thumbs" "$THUMBS"
  visit first-1core "$WORK/cache-one" taskset -c "$CORE" "$BUILD/bench/bench_thumbs" "$THUMBS" --ahead 0
  visit second-1core "$WORK/cache-one" taskset -c "$CORE" "$BUILD/bench/bench_thumbs" "$THUMBS" --ahead 0
  visit nocache-1core "$WORK/cache-none" taskset -c "$CORE" "$BUILD/bench/bench_thumbs" "$THUMBS" --ahead 0 --no-cache
  timed vipsthumbnail vipsthumbnail -s 138x104 -o "$OUT/%s.jpg" "$THUMBS"/*.jpg
  timed vips-1core taskset -c "$CORE" env VIPS_CONCURRENCY=1 vipsthumbnail -s 138x104 -o "$OUT/%s.jpg" "$THUMBS"/*.jpg
  timed imagemagick "${IM/convert/mogrify}" -path "$OUT" -define jpeg:size=276x208 -thumbnail 138x104 "$THUMBS"/*.jpg
done
rm -rf "$OUT" "$WORK"/cache-*

echo "Thumbnails of 200 JPEGs of 4000 x 3000 (median of $RUNS runs; load average $(cut -d' ' -f1 /proc/loadavg)):"
python3 - "$RESULTS" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, wall, user, sys_, rss = line.split()
    rows.setdefault(name, []).append((float(wall), float(user) + float(sys_), int(rss) / 1024))
med = {n: tuple(statistics.median(v[i] for v in vals) for i in range(3)) for n, vals in rows.items()}
print(f"{'run':15} {'wall s':>8} {'cpu s':>8} {'files/s':>8} {'peak MiB':>9}")
for n, (w, c, m) in med.items():
    print(f"{n:15} {w:8.2f} {c:8.2f} {200 / w:8.1f} {m:9.1f}")
def ratio(ours, ref, goal):
    print(f"{ours} / {ref}: wall {med[ours][0] / med[ref][0]:.2f}x, cpu {med[ours][1] / med[ref][1]:.2f}x   ({goal})")
ratio("first-1core", "nocache-1core", "goal: a first visit no slower than a build without the cache")
ratio("first-1core", "vips-1core", "single core")
ratio("second-1core", "vips-1core", "goal: <= 0.10x")
ratio("first", "vipsthumbnail", "all cores")
ratio("second", "vipsthumbnail", "all cores")
ratio("first", "imagemagick", "all cores")
PY

# --- 10,000 pictures of 320 x 240: total time, time to the first cell, peak memory, scrolling.
BIG="$WORK/thumbs10k"
if [ "$(ls "$BIG" 2>/dev/null | wc -l)" -ne 10000 ]; then
  mkdir -p "$BIG"
  "$IM" -size 320x240 -seed 5 plasma:fractal -quality 85 "$WORK/small.jpg"
  python3 - "$WORK/small.jpg" "$BIG" <<'PY'
import shutil, sys
for i in range(10000):
    shutil.copyfile(sys.argv[1], f"{sys.argv[2]}/p{i:05d}.jpg")
PY
fi
BIGRES="$WORK/thumbs10k-results.txt"; : > "$BIGRES"
for r in $(seq "$RUNS"); do
  rm -rf "$WORK/cache-big"
  for visit in first second; do
    line=$(XDG_CACHE_HOME="$WORK/cache-big" "$BUILD/bench/bench_thumbs" "$BIG" --scroll 200 | tr '\n' ' ')
    echo "$visit $line" >> "$BIGRES"
  done
done
rm -rf "$WORK/cache-big"
echo "10,000 pictures of 320 x 240 (median of $RUNS runs; load average $(cut -d' ' -f1 /proc/loadavg)):"
python3 - "$BIGRES" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    words = line.split()
    visit, kv = words[0], words[1:]
    d = {}
    for k, v in zip(kv[0::2], kv[1::2]):
        d.setdefault(k, float(v))  # the build's peak first; the scroll's peak comes later
    d["peak_after_scroll"] = float(kv[-1])
    rows.setdefault(visit, []).append(d)
print(f"{'visit':8} {'total s':>8} {'first cell s':>13} {'peak MiB':>9} {'scroll median ms':>17} {'slowest ms':>11}")
for visit, runs in rows.items():
    m = lambda k: statistics.median(r[k] for r in runs)
    print(f"{visit:8} {m('seconds'):8.2f} {m('first_cell_seconds'):13.3f} {m('peak_after_scroll'):9.1f} "
          f"{m('median_ms'):17.2f} {m('slowest_ms'):11.2f}")
print("goals: peak <= 300 MiB; each scroll step under one frame (16.7 ms)")
PY
