#!/usr/bin/env bash
# Responsiveness of the main window: the longest time its thread stays away from its event loop
# while a 14000 x 9334 JPEG opens (Normal view, a click in the explorer, and the explorer started
# with it), a grid of 200 12-megapixel
# thumbnails is built and a slideshow of 24-megapixel pictures plays, each beside the decode of the
# same file in the same process; and a steady walk with the Right key every 0.6 s: key to picture
# painted against that decode, and the walk's peak memory against the memory before it. A fast
# walk through 100 24-megapixel JPEGs with Right held (auto-repeat) or tapped 5 times a second
# for 10 s: new pictures painted per second and the longest time without one. And the spread of
# the longest gap opening the 14000 x 9334 JPEG over GAP_RUNS fresh processes (default 20).
# One process per scenario and run, runs interleaved. Sourced by scripts/bench.sh with RUNS, WORK,
# BUILD, IM and PHOTO set. RESPONSIVE="hold tap gaps" (say) runs only those scenarios; the
# default is all of them: normal explorer thumbs slideshow walk hold tap gaps.
SCENARIOS=${RESPONSIVE:-normal explorer thumbs slideshow walk hold tap gaps}
GAP_RUNS=${GAP_RUNS:-20}
wants() { [[ " $SCENARIOS " == *" $1 "* ]]; }
echo "scenarios: $SCENARIOS; RUNS=$RUNS, GAP_RUNS=$GAP_RUNS"
echo "at the start: $(uptime)"
echo "  busiest processes: $(ps -eo pcpu=,comm= --sort=-pcpu | head -5 | awk '{printf "%s %s%%; ", $2, $1}')"
RESP="$WORK/responsive"
mkdir -p "$RESP/big" "$RESP/thumbs" "$RESP/show" "$RESP/walk" "$RESP/fast"
# --- Inputs, made once, never committed.
[ -f "$RESP/big/big.jpg" ] ||
  "$IM" -size 700x467 -seed 7 plasma:fractal -resize '14000x9334!' -quality 90 "$RESP/big/big.jpg"
# The fast walk's 100 pictures: windows of 6000 x 4000 at different places of one large plasma,
# neighbours in the folder far apart in it, so that a new picture on screen can be told from a
# repaint of the last one (or a sharper version of it).
if { wants hold || wants tap; } && [ "$(ls "$RESP/fast" | wc -l)" -ne 100 ]; then
  # libvips enlarges it: ImageMagick takes minutes over 131 megapixels.
  "$IM" -size 1400x934 -seed 21 plasma:fractal -depth 8 "$RESP/fast-seed.png"
  vips resize "$RESP/fast-seed.png" "$RESP/fast-source.v" 10
  for i in $(seq 0 99); do
    at=$((i * 37 % 100))  # a 10 x 10 grid of places, each used once
    vips crop "$RESP/fast-source.v" "$(printf '%s/fast/f%03d.jpg' "$RESP" "$i")[Q=90]" \
      $((at % 10 * 800)) $((at / 10 * 530)) 6000 4000
  done
  rm -f "$RESP/fast-seed.png" "$RESP/fast-source.v"
fi
if wants thumbs && [ "$(ls "$RESP/thumbs" | wc -l)" -ne 200 ]; then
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
GAPS="$RESP/gaps.txt"; : > "$GAPS"
drive() {  # results scenario input [driver options]: appends the driver's line, or a line that says it failed
  local out results=$1; shift
  rm -rf "$RESP/home/cache"
  out=$(XDG_CONFIG_HOME="$RESP/home/config" XDG_CACHE_HOME="$RESP/home/cache" XDG_DATA_HOME="$RESP/home/data" \
        XDG_RUNTIME_DIR="$RESP/home/runtime" \
        "${SCREEN[@]}" "$BUILD/bench/bench_responsive" "$1" "$2" --timeout 120 "${@:3}" 2>>"$LOG") || true
  echo "${out:-scenario=$1 failed=yes}" >> "$results"
}
for _ in $(seq "$RUNS"); do
  wants normal && drive "$RESULTS" normal "$RESP/big/big.jpg"
  wants explorer && drive "$RESULTS" explorer "$RESP/big/big.jpg"
  wants thumbs && drive "$RESULTS" thumbs "$RESP/thumbs"
  wants slideshow && drive "$RESULTS" slideshow "$RESP/show"
  wants walk && drive "$RESULTS" walk "$RESP/walk"
  wants hold && drive "$RESULTS" hold "$RESP/fast" --no-decode
  wants tap && drive "$RESULTS" tap "$RESP/fast" --no-decode
done
# The rare long gaps: the Normal-view open alone, many times, each in a fresh process.
if wants gaps; then
  for _ in $(seq "$GAP_RUNS"); do drive "$GAPS" normal "$RESP/big/big.jpg" --no-decode; done
fi

echo "Main window responsiveness (median of $RUNS runs, one process each, $WHERE; load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
python3 - "$RESULTS" "$GAPS" <<'PY'
import math, statistics, sys
def read(path):
    runs = {}
    for line in open(path):
        d = dict(w.split("=", 1) for w in line.split())
        runs.setdefault(d["scenario"], []).append(d)
    return runs
runs = read(sys.argv[1])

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
    print(f"    slowest step {fmt(med(rows, 'slowest_step_ms'))}; longest gap {fmt(med(rows, 'gap_ms'))}   (goal <= 50 ms)")
    base, peak = med(rows, "baseline_mb"), med(rows, "peak_mb")
    picture = 6000 * 4000 * 4 / 2**20
    if base is not None and peak is not None:
        limit = base + 3 * picture
        verdict = "met" if peak <= limit else "not met"
        print(f"    peak memory {peak:.1f} MiB; before the walk {base:.1f} MiB + 3 pictures of {picture:.1f} MiB"
              f" = {limit:.1f} MiB   (goal: peak <= that, {verdict})")
    else:
        print(f"    peak memory {fmt(peak, 'MiB')}; before the walk {fmt(base, 'MiB')}")

def spread(rows, key, unit="", digits=0):
    """Median of the runs that have the figure, and their range."""
    vals = sorted(float(r[key]) for r in rows if r.get(key) not in (None, "timeout"))
    if not vals:
        return None, "timeout"
    m = statistics.median(vals)
    text = f"{m:.{digits}f}{unit}"
    return m, text if vals[0] == vals[-1] else f"{text} ({vals[0]:.{digits}f} to {vals[-1]:.{digits}f})"

def verdict(value, ok):
    return "" if value is None else (": met" if ok(value) else ": not met")

fast = {
    "hold": ("Right held 10 s (auto-repeat after 500 ms, then every 33 ms)", 10, "a new picture at least every 100 ms"),
    "tap": ("Right tapped 5 times a second for 10 s", 5, "every tap's picture shown"),
}
for name, (title, rate, why) in fast.items():
    rows = runs.get(name, [])
    if not rows:
        continue
    print(f"  fast walk through 100 24-MP JPEGs, {title}; median of {len(rows)} runs (range){problems(rows)}:")
    pps, pps_text = spread(rows, "pictures_per_s", "/s", 1)
    blank, blank_text = spread(rows, "longest_blank_ms", " ms")
    gap, gap_text = spread(rows, "gap_ms", " ms")
    print(f"    {'new pictures painted per second':38} {pps_text:>26}   goal >= {rate}/s ({why}){verdict(pps, lambda v: v >= rate)}")
    key, key_text = spread(rows, "key_to_picture_ms", " ms")
    print(f"    {'longest from a key to a new picture':38} {key_text:>26}   goal <= 100 ms{verdict(key, lambda v: v <= 100)}")
    # Between two pictures also counts the time no key came (the repeat's first 500 ms, a tap's 200 ms).
    print(f"    {'longest time without a new picture':38} {blank_text:>26}   (no key in between counts too)")
    print(f"    {'longest gap of the window thread':38} {gap_text:>26}   goal <= 50 ms{verdict(gap, lambda v: v <= 50)}")
    print(f"    (keys {spread(rows, 'keys')[1]}; steps named in the caption {spread(rows, 'captions')[1]};"
          f" new pictures {spread(rows, 'pictures')[1]} in {spread(rows, 'walk_s', ' s', 1)[1]};"
          f" stopped at picture {spread(rows, 'reached')[1]} of 0-99;")
    after, after_text = spread(rows, "after_keys_ms", " ms")
    print(f"     last new picture painted {after_text} after the last key)" if after is not None
          else "     the folder's last picture was reached before the keys ended: the walk is measured up to it)")
    busy = sum(1 for r in rows if r.get("caught_up") == "no")
    if busy:
        print(f"    ({busy} of {len(rows)} runs still changing the screen 20 s after the last key: cut there)")

gaps = read(sys.argv[2]).get("normal", [])
if gaps:
    vals = sorted(float(r["gap_ms"]) for r in gaps if r.get("gap_ms") not in (None, "timeout"))
    print(f"  open 14000 x 9334 JPEG, Normal view: longest gap over {len(gaps)} fresh processes{problems(gaps)}:")
    if vals:
        p90 = vals[max(0, math.ceil(0.9 * len(vals)) - 1)]  # nearest rank
        over = sum(1 for v in vals if v > 150)
        med = statistics.median(vals)
        print(f"    min {vals[0]:.1f} ms, median {med:.1f} ms (goal <= 50 ms, {'met' if med <= 50 else 'not met'}),"
              f" 90th percentile {p90:.1f} ms, max {vals[-1]:.1f} ms")
        print(f"    runs over 150 ms: {over} of {len(vals)} (goal: none, {'met' if over == 0 else 'not met'})")
        print(f"    every run: {' '.join(f'{v:.0f}' for v in vals)}")
PY
echo "at the end: $(uptime)"
