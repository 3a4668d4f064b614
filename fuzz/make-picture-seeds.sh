#!/usr/bin/env bash
# Writes the small pictures the picture fuzz target starts from into fuzz/corpus/picture/: the
# kinds of file the picture tests make (each format, BMP variants, icons and cursors, JPEG with
# an orientation, cut-off files). Needs ImageMagick, heif-enc, avifenc and cjxl. Run once; the
# fuzz runs grow the rest.
# The camera RAW seeds (seed-intel.dng, seed-motorola-turned.dng: 32x24 DNGs with a preview) come
# from the test support's DNG writer (tests/support/DngWriter.h); no tool here writes a DNG.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus/picture
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
src="$tmp/src.png"
convert -size 6x5 xc:white -fill red -draw 'point 0,0' -fill blue -draw 'rectangle 3,0 5,2' \
  -fill green -draw 'rectangle 0,3 2,4' "$src"

convert "$src" -type TrueColor BMP3:"$out/seed-24.bmp"
convert -size 6x20 gradient:red-blue -type Palette -compress None BMP3:"$out/seed-8.bmp"
convert "$src" -colors 2 -type Bilevel BMP3:"$out/seed-1.bmp"
convert "$src" -colors 16 -type Palette BMP3:"$out/seed-4.bmp"
convert "$src" -compress RLE -type Palette BMP3:"$out/seed-rle8.bmp"
convert "$src" -alpha set BMP:"$out/seed-32-v5.bmp"
convert "$src" -define bmp:format=bmp2 BMP2:"$out/seed-os2.bmp"
convert "$src" -quality 90 "$out/seed-base.jpg"
convert "$src" -quality 90 -interlace Plane "$out/seed-progressive.jpg"
convert "$src" -colorspace Gray "$out/seed-grey.jpg"
convert "$src" -colorspace CMYK "$out/seed-cmyk.jpg"
convert "$src" -quality 90 -sampling-factor 1x1 -interlace Plane "$tmp/progressive-444.jpg"
convert "$src" "$out/seed.gif"
convert "$src" "$out/seed.png"
convert "$src" -compress LZW "$out/seed.tiff"
convert "$src" "$out/seed.webp" 2>/dev/null || true
convert -size 4x4 xc:green -size 2x2 xc:red ICO:"$out/seed-two.ico"
# Today's formats, by their own encoders: lossy and lossless, turned, 10-bit, animated, a HEIF
# with a thumbnail.
heif-enc -q 50 "$src" -o "$out/seed.heic" >/dev/null
heif-enc -L -p chroma=444 -t 4 "$src" -o "$out/seed-lossless-thumb.heic" >/dev/null
avifenc -s 10 "$src" "$out/seed.avif" >/dev/null
avifenc -s 10 -l --irot 1 --imir 0 "$src" "$out/seed-turned.avif" >/dev/null
avifenc -s 10 -d 10 "$src" "$out/seed-10bit.avif" >/dev/null
convert "$src" -alpha set -channel A -evaluate set 50% "$tmp/alpha.png"
avifenc -s 10 "$tmp/alpha.png" "$src" "$out/seed-anim-alpha.avif" >/dev/null
cjxl -d 1 "$src" "$out/seed.jxl" 2>/dev/null
cjxl -d 0 "$tmp/alpha.png" "$out/seed-lossless-alpha.jxl" 2>/dev/null
cjxl "$out/seed-base.jpg" "$out/seed-from-jpeg.jxl" 2>/dev/null
convert -delay 10 "$src" "$tmp/alpha.png" "$tmp/anim.gif"
cjxl "$tmp/anim.gif" "$out/seed-anim.jxl" 2>/dev/null

python3 - "$out" "$tmp/progressive-444.jpg" <<'PY'
import struct, sys
out = sys.argv[1]
def read(name):
    return bytearray(open(f"{out}/{name}", "rb").read())
# A cursor is an icon directory of type 2.
cur = read("seed-two.ico"); cur[2] = 2
open(f"{out}/seed-two.cur", "wb").write(cur)
# Top-down 24-bit: negative height, rows first to last.
bmp = read("seed-24.bmp")
off, = struct.unpack_from("<I", bmp, 10); w, h = struct.unpack_from("<ii", bmp, 18)
stride = (w * 3 + 3) & ~3
rows = [bmp[off + i * stride: off + (i + 1) * stride] for i in range(h)]
struct.pack_into("<i", bmp, 22, -h)
open(f"{out}/seed-topdown.bmp", "wb").write(bmp[:off] + b"".join(reversed(rows)))
# A JPEG turned by EXIF (orientation 6) right after SOI.
jpg = read("seed-base.jpg")
tiff = b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + struct.pack(">HHII", 0x112, 3, 1, 6 << 16) + b"\0\0\0\0"
app1 = b"Exif\0\0" + tiff
open(f"{out}/seed-exif6.jpg", "wb").write(jpg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpg[2:])
# A progressive frame claiming 18694 x 19014: libjpeg would keep 2 GB of coefficients even for
# a 1/8 decode, so the loader refuses it before decoding.
prog = bytearray(open(sys.argv[2], "rb").read())
sof = prog.find(b"\xff\xc2")
struct.pack_into(">HH", prog, sof + 5, 19014, 18694)
open(f"{out}/seed-progressive-huge-frame.jpg", "wb").write(prog)
# Cut off halfway: refused, but the checks that refuse them are fuzzed too.
open(f"{out}/seed-cut.jpg", "wb").write(jpg[:len(jpg) // 2])
open(f"{out}/seed-cut.bmp", "wb").write(read("seed-24.bmp")[:60])
PY
ls -l "$out"
