#!/usr/bin/env bash
# Responsiveness of the main window: the longest time its thread stays away from its event loop
# while a 14000 x 9334 JPEG opens (Normal view, a click in the explorer, and the explorer started
# with it), a grid of 200 12-megapixel
# thumbnails is built and a slideshow of 24-megapixel pictures plays, each beside the decode of the
# same file in the same process; and a steady walk with the Right key every 0.6 s: key to picture
# painted against that decode, and the walk's peak memory against the memory before it.
# One process per scenario and run, runs interleaved. Sourced by scripts/bench.sh with RUNS, WORK,
# BUILD, IM and PHOTO set.
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
RESP="$WORK/responsive"
mkdir -p "$RESP/big" "$RESP/thumbs" "$RESP/show" "$RESP/walk"
# --- Inputs, made once, never committed.
[ -f "$RESP/big/big.jpg" ] ||
  "$IM" -size 700x467 -seed 7 plasma:fractal -resize '14000x9334!' -quality 90 "$RESP/big/big.jpg"
if [ "$(ls "$RESP/thumbs" | wc -l)" -ne 200 ]; then
  "$IM" -size 800x600 -seed 3 plasma:fractal -resize '4000x3000!' -quality 90 "$RESP/seed12.jpg"
  for i in $(seq -w 0 199); do cp "$RESP/seed12.jpg" "$RESP/thumbs/t$i.jpg"; done
fi
for i in 1 2 3 4; do [ -f "$RESP/show/s$i.jpg" ] || cp "$PHOTO" "$RESP/show/s$i.jpg"; done
for i in 1 2 3 4 5 6 7 8; do [ -f "$RESP/walk/w$i.jpg" ] || cp "$PHOTO" "$RESP/walk/w$i.jpg"; done

# Nimbora's own folders for the run, never the user's; a fresh thumbnail cache for every run.
mkdir -p "$RESP/home/config" "$RESP/home/data" "$RESP/home/runtime"
chmod 700 "$RESP/home/runtime"
# A screen of a real size under Xvfb (the show keeps what a 1920 x 1080 screen shows); offscreen
# where there is no Xvfb.
if command -v xvfb-run >/dev/null; then
  SCREEN=(xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb); WHERE="under Xvfb, 1920 x 1080"
else
  SCREEN=(env QT_QPA_PLATFORM=offscreen); WHERE="offscreen"
fi
RESULTS="$RESP/results.txt"; : > "$RESULTS"
LOG="$RESP/driver.log"; : > "$LOG"
drive() {  # scenario input: appends the driver's line, or a line that says it failed
  local out
  rm -rf "$RESP/home/cache"
  out=$(XDG_CONFIG_HOME="$RESP/home/config" XDG_CACHE_HOME="$RESP/home/cache" XDG_DATA_HOME="$RESP/home/data" \
        XDG_RUNTIME_DIR="$RESP/home/runtime" \
        "${SCREEN[@]}" "$BUILD/bench/bench_responsive" "$1" "$2" --timeout 120 2>>"$LOG") || true
  echo "${out:-scenario=$1 failed=yes}" >> "$RESULTS"
}
for _ in $(seq "$RUNS"); do
  drive normal "$RESP/big/big.jpg"
  drive explorer "$RESP/big/big.jpg"
  drive thumbs "$RESP/thumbs"
  drive slideshow "$RESP/show"
  drive walk "$RESP/walk"
done

echo "Main window responsiveness (median of $RUNS runs, one process each, $WHERE; load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
python3 - "$RESULTS" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    d = dict(w.split("=", 1) for w in line.split())
    runs.setdefault(d["scenario"], []).append(d)

def med(rows, key):
    """Median of the runs that have the figure; 'timeout' when none has it."""
    vals = [float(r[key]) for r in rows if key in r and r[key] not in ("timeout",)]
    return statistics.median(vals) if vals else None

def fmt(v, unit="ms"):
    return "timeout" if v is None else f"{v:.1f} {unit}"

def problems(rows):
    bad = sum(1 for r in rows if "failed" in r or "timeout" in r.values())
    return f"   ({bad} of {len(rows)} runs failed or timed out)" if bad else ""

titles = {
    "normal": "open 14000 x 9334 JPEG, Normal view",
    "explorer": "same file clicked in the explorer",
    "thumbs": "thumbnails of 200 12-MP JPEGs",
    "slideshow": "slideshow of four 24-MP JPEGs, 1 s",
}
print(f"  {'scenario':42} {'longest gap':>12} {'decode':>10} {'gap/decode':>11}   goal")
for name, title in titles.items():
    rows = runs.get(name, [])
    if not rows:
        continue
    gap, dec = med(rows, "gap_ms"), med(rows, "decode_ms")
    ratio = f"{gap / dec:.2f}" if gap is not None and dec else "-"
    verdict = "" if gap is None else ("  met" if gap <= 50 else "  not met")
    print(f"  {title:42} {fmt(gap):>12} {fmt(dec):>10} {ratio:>11}   longest gap <= 50 ms{verdict}{problems(rows)}")
    if name == "slideshow":
        print(f"  {'  (the show decodes only the part the screen shows; the decode column is the whole file)'}")
    if name == "explorer" and med(rows, "start_gap_ms") is not None:
        print(f"  {'  (started with it as the command line:':42} {fmt(med(rows, 'start_gap_ms')):>12}"
              f"   building a window without a file: {fmt(med(rows, 'plain_window_ms'))})")

rows = runs.get("walk", [])
if rows:
    key, dec = med(rows, "key_to_paint_ms"), med(rows, "decode_ms")
    ratio = f"{key / dec:.2f}x the decode" if key is not None and dec else "-"
    print(f"  walk with Right every 0.6 s through eight 24-MP JPEGs{problems(rows)}:")
    print(f"    key to picture painted, median {fmt(key)}; decode {fmt(dec)}: {ratio}   (goal <= 0.10x)")
    print(f"    slowest step {fmt(med(rows, 'slowest_step_ms'))}; longest gap {fmt(med(rows, 'gap_ms'))}")
    base, peak = med(rows, "baseline_mb"), med(rows, "peak_mb")
    picture = 6000 * 4000 * 4 / 2**20
    if base is not None and peak is not None:
        limit = base + 3 * picture
        verdict = "met" if peak <= limit else "not met"
        print(f"    peak memory {peak:.1f} MiB; before the walk {base:.1f} MiB + 3 pictures of {picture:.1f} MiB"
              f" = {limit:.1f} MiB   (goal: peak <= that, {verdict})")
    else:
        print(f"    peak memory {fmt(peak, 'MiB')}; before the walk {fmt(base, 'MiB')}")
PY
