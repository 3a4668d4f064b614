#!/usr/bin/env bash
# Hostile files and the main window: for a 12000 x 9000 RGBA PNG, a 16000 x 16000 RLE8 BMP of a
# few bytes, an EMF and a WMF of 20,000 hatched rectangles over the whole picture and an EMF
# polygon of a million points, each opened in the Normal view and clicked in the explorer: the
# window's longest gap, the time to its answer (picture or message), the processor time of the
# whole process until then (every thread) and its peak memory. And the time from "Parar lectura
# de Thums" on a folder of JPEG scan bombs to a small JPEG shown in the Normal view. One process
# per run, runs interleaved, medians.
# Sourced by scripts/bench.sh (hostile section) with RUNS, WORK and BUILD set; run alone it
# builds nothing and takes RUNS=3, WORK=/tmp/nimbora-bench, BUILD=build, IM=convert.
# HOSTILE_WINDOW="normal explorer stop" (say) runs only those scenarios.
RUNS=${RUNS:-3}
WORK=${WORK:-/tmp/nimbora-bench}
BUILD=${BUILD:-build}
IM=${IM:-convert}
HW_SCENARIOS=${HOSTILE_WINDOW:-normal explorer stop}
HW="$WORK/hostile-window"
HW_DRIVER="$BUILD/bench/bench_hostile_window"
if [ ! -x "$HW_DRIVER" ]; then
  echo "hostile window: $HW_DRIVER is not built (configure with -DNIMBORA_BUILD_BENCH=ON)"
else
mkdir -p "$HW/files" "$HW/bombs" "$HW/home/config" "$HW/home/data" "$HW/home/runtime"
chmod 700 "$HW/home/runtime"
echo "hostile window: at the start $(uptime)"

# --- Inputs, made once by our own writers (no tool makes these shapes), never committed.
python3 - "$HW/files" <<'PY'
import os, struct, sys, zlib
out = sys.argv[1]
def emit(name, data):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(data)

# A 12000 x 9000 RGBA PNG: a red disc on a clear picture, alpha fading at its edge.
def png(w, h):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    comp = zlib.compressobj(6)
    parts = []
    clear = b"\0\0\0\0"
    for y in range(h):
        dy = (y - h / 2) / (h / 2)
        half = int(max(0.0, 1 - dy * dy) ** 0.5 * w / 2)
        left = w // 2 - half
        row = clear * left + b"\xff\0\0\x80" * (2 * half) + clear * (w - left - 2 * half)
        parts.append(comp.compress(b"\0" + row))
    parts.append(comp.flush())
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b"")
if not os.path.exists(os.path.join(out, "clear-12000x9000.png")):
    emit("clear-12000x9000.png", png(12000, 9000))

# A 16000 x 16000 RLE8 BMP: two pixels, then the end of the bitmap; the rest is left clear.
def rle_bmp(w, h):
    palette = b"\0\0\xff\0" + b"\xff\xff\xff\0"
    data = b"\x02\x00" + b"\x00\x01"
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(data), 2835, 2835, 2, 0)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    return head + info + palette + data
emit("rle8-16000x16000.bmp", rle_bmp(16000, 16000))

# EMF: header for a w x h picture at 96 dpi (device units are pixels), then records.
def emf(w, h, records):
    mm = lambda px: round(px * 2540 / 96) - 1
    body = b"".join(records) + struct.pack("<IIIII", 14, 20, 0, 16, 20)  # EOF
    count = len(records) + 2
    header = struct.pack("<II4i4iIIIIHHIIIIIII", 1, 88, 0, 0, w - 1, h - 1, 0, 0, mm(w), mm(h),
                         0x464D4520, 0x10000, 88 + len(body), count, 16, 0, 0, 0, 0, 480, 480, 127, 127)
    return header + body
def rec(kind, *ints):
    return struct.pack("<II", kind, 8 + 4 * len(ints)) + struct.pack("<%di" % len(ints), *ints)
W, H = 4000, 3000
hatched = [rec(39, 1, 2, 0x00FF0000, 5), rec(37, 1)]  # CreateBrushIndirect (cross hatch), SelectObject
emit("hatched-20000.emf", emf(W, H, hatched + [rec(43, 0, 0, W, H)] * 20000))
# A polygon of a million points crossing the picture from top to bottom and back.
n = 1000000
pts = []
for i in range(n):
    pts += [W * i // n, 0 if i % 2 else H - 1]
emit("polygon-1m.emf", emf(W, H, [rec(39, 1, 0, 0x000000FF, 0), rec(37, 1), rec(3, 0, 0, W, H, n, *pts)]))

# A placeable WMF of the same hatched rectangles.
def wmf(w, h, records):
    words = sum(len(r) // 2 for r in records) + 9 + 3
    key = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, w, h, 96, 0)
    check = 0
    for (v,) in struct.iter_unpack("<H", key):
        check ^= v
    head = key + struct.pack("<H", check)
    std = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, max(len(r) // 2 for r in records), 0)
    return head + std + b"".join(records) + struct.pack("<IH", 3, 0)
def wrec(func, *shorts):
    return struct.pack("<IH", 3 + len(shorts), func) + struct.pack("<%dh" % len(shorts), *shorts)
wh = [wrec(0x02FC, 2, 0xFF, 0, 5), wrec(0x012D, 0)]  # CreateBrushIndirect (cross hatch, red), SelectObject
emit("hatched-20000.wmf", wmf(W, H, wh + [wrec(0x041B, H, W, 0, 0)] * 20000))
PY

# A small picture to open after "Parar", and the folder of scan bombs: a progressive 4000 x 3000
# JPEG whose last scan (one coefficient, nothing in it: a few bytes) comes again 20,000 times,
# each one a pass over every block of the picture.
[ -f "$HW/small.jpg" ] || "$IM" -size 640x480 gradient:navy-gold -quality 90 "$HW/small.jpg"
if [ "$(ls "$HW/bombs" | wc -l)" -ne 8 ]; then
  printf '0 1 2: 0 0 0 0;\n0: 1 62 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n0: 63 63 0 0;\n' > "$HW/scans.txt"
  "$IM" -size 800x600 -seed 5 plasma:fractal -resize '4000x3000!' ppm:- |
    cjpeg -quality 85 -scans "$HW/scans.txt" > "$HW/bomb-seed.jpg"
  python3 - "$HW/bomb-seed.jpg" "$HW/bombs" <<'PY'
import os, struct, sys
data = open(sys.argv[1], "rb").read()
# The segments up to EOI; the last SOS with its entropy-coded data is the scan repeated.
at, last_sos = 2, None
while at < len(data):
    if data[at] != 0xFF:
        raise SystemExit("not a marker")
    marker = data[at + 1]
    if marker == 0xD9:
        break
    length = struct.unpack(">H", data[at + 2:at + 4])[0]
    end = at + 2 + length
    if marker == 0xDA:
        last_sos = at
        while not (data[end] == 0xFF and data[end + 1] not in (0x00,) and not 0xD0 <= data[end + 1] <= 0xD7):
            end += 1
    at = end
scan = data[last_sos:at]
bomb = data[:at] + scan * 20000 + b"\xff\xd9"
for i in range(8):
    open(os.path.join(sys.argv[2], "bomb%d.jpg" % i), "wb").write(bomb)
PY
  rm -f "$HW/bomb-seed.jpg"
fi

HW_RESULTS="$HW/results.txt"; : > "$HW_RESULTS"
HW_LOG="$HW/driver.log"; : > "$HW_LOG"
hw_wants() { [[ " $HW_SCENARIOS " == *" $1 "* ]]; }
hw_drive() {  # scenario inputs...: appends the driver's line, or one that says it failed
  local out
  rm -rf "$HW/home/cache"
  out=$(XDG_CONFIG_HOME="$HW/home/config" XDG_CACHE_HOME="$HW/home/cache" XDG_DATA_HOME="$HW/home/data" \
        XDG_RUNTIME_DIR="$HW/home/runtime" QT_QPA_PLATFORM=offscreen \
        "$HW_DRIVER" "$@" --timeout 60 2>>"$HW_LOG") || true
  echo "${out:-scenario=$1 file=$(basename "$2") failed=yes}" >> "$HW_RESULTS"
}
HW_FILES="clear-12000x9000.png rle8-16000x16000.bmp hatched-20000.emf hatched-20000.wmf polygon-1m.emf"
for _ in $(seq "$RUNS"); do
  for f in $HW_FILES; do
    hw_wants normal && hw_drive normal "$HW/files/$f"
    # The explorer lists the program's own kinds by name: a PNG is clicked under a name it lists
    # (files are read by their content).
    listed="$f"
    case "$f" in *.png) listed="$f.bmp"; ln -f "$HW/files/$f" "$HW/files/$listed" ;; esac
    hw_wants explorer && hw_drive explorer "$HW/files/$listed"
  done
  hw_wants stop && hw_drive stop "$HW/bombs" "$HW/small.jpg"
done

echo "Hostile files and the window (median of $RUNS runs, offscreen; load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
python3 - "$HW_RESULTS" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    d = dict(w.split("=", 1) for w in line.split() if "=" in w)
    rows.setdefault((d.get("scenario"), d.get("file")), []).append(d)
def med(runs, key):
    vals = [float(r[key]) for r in runs if key in r and r[key] != "timeout"]
    return statistics.median(vals) if vals else None
def fmt(v, unit, digits=0):
    return "timeout" if v is None else f"{v:.{digits}f} {unit}"
print(f"  {'file':24} {'view':9} {'longest gap':>12} {'answer':>10} {'cpu (all)':>10} {'peak':>10}  answer    goals: gap <= 50 ms, cpu <= 5 s, peak <= 1536 MiB")
for (scenario, name), runs in sorted(rows.items()):
    if scenario == "stop":
        continue
    gap, ans, cpu, peak = (med(runs, k) for k in ("gap_ms", "answer_ms", "cpu_s", "peak_mb"))
    kinds = "/".join(sorted({r.get("answer", "none") for r in runs}))
    met = gap is not None and cpu is not None and peak is not None and gap <= 50 and cpu <= 5 and peak <= 1536
    bad = sum(1 for r in runs if "failed" in r or "timeout" in r.values())
    print(f"  {name:24} {scenario:9} {fmt(gap, 'ms'):>12} {fmt(ans, 'ms'):>10} {fmt(cpu, 's', 2):>10} {fmt(peak, 'MiB'):>10}  {kinds:9} {'met' if met else 'not met'}"
          + (f"  ({bad} of {len(runs)} runs failed or timed out)" if bad else ""))
for (scenario, name), runs in sorted(rows.items()):
    if scenario != "stop":
        continue
    stop, gap = med(runs, "stop_to_picture_ms"), med(runs, "gap_ms")
    ok = stop is not None and stop <= 200
    print(f"  \"Parar\" on 8 JPEG scan bombs, then a 640 x 480 JPEG in the Normal view: {fmt(stop, 'ms')} to the picture"
          f" (goal <= 200 ms, {'met' if ok else 'not met'}); longest gap {fmt(gap, 'ms')}")
PY
echo "  (a shared 2-core machine: figures move with the other work on it)"
fi
