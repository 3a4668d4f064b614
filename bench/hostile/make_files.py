#!/usr/bin/env python3
"""Writes the hostile files of the `hostile` bench section: files inside the program's size
limits that cost without bound to decode. Coded pictures (grid tiles, JPEG scans) come from the
public encoders the section runs; this script only rearranges their boxes and segments.

usage: make_files.py grid <tile.avif|tile.heic> <rows> <columns> <out>
       make_files.py scans <progressive.jpg> <scans> <out>
       make_files.py ppm <width> <height>                  (a one-colour PPM on stdout)
       make_files.py bmp-rle8 <width> <height> <out>
       make_files.py gif-screen <width> <height> <out>
       make_files.py emf-fills <count> <out> | emf-polygon <points> <out> | wmf-fills <count> <out>
"""
import struct
import sys


def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", (version << 24) | flags) + payload)


def children(data, start=0, end=None):
    """(type, payload start, payload end) of each box in data[start:end]."""
    end = len(data) if end is None else end
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        head = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            head = 16
        elif size == 0:
            size = end - at
        yield kind, at + head, at + size
        at += size


def find(data, kind, start=0, end=None):
    for k, s, e in children(data, start, end):
        if k == kind:
            return s, e
    raise SystemExit("no %s box" % kind.decode())


def coded_picture(path):
    """The first item of an encoder's one-picture file: ftyp, item type, property boxes, data."""
    data = open(path, "rb").read()
    fs, fe = find(data, b"ftyp")
    ftyp = data[fs - 8:fe]
    ms, me = find(data, b"meta")
    ms += 4  # full box
    ps, pe = find(data, b"iprp", ms, me)
    cs, ce = find(data, b"ipco", ps, pe)
    props = [data[s - 8:e] for _, s, e in children(data, cs, ce)]
    ass, ase = find(data, b"ipma", ps, pe)
    version_flags = struct.unpack(">I", data[ass:ass + 4])[0]
    big = version_flags & 1
    count = struct.unpack(">I", data[ass + 4:ass + 8])[0]
    at = ass + 8
    item_props = {}
    for _ in range(count):
        if version_flags >> 24:
            item = struct.unpack(">I", data[at:at + 4])[0]
            at += 4
        else:
            item = struct.unpack(">H", data[at:at + 2])[0]
            at += 2
        n = data[at]
        at += 1
        indices = []
        for _ in range(n):
            if big:
                indices.append(struct.unpack(">H", data[at:at + 2])[0] & 0x7FFF)
                at += 2
            else:
                indices.append(data[at] & 0x7F)
                at += 1
        item_props[item] = indices
    ins, ine = find(data, b"iinf", ms, me)
    version = data[ins]
    first_infe = ins + 4 + (2 if version == 0 else 4)
    _, es, ee = next(children(data, first_infe, ine))
    infe_version = data[es]
    if infe_version >= 2:
        item = struct.unpack(">H", data[es + 4:es + 6])[0] if infe_version == 2 else struct.unpack(
            ">I", data[es + 4:es + 8])[0]
        tstart = es + 8 if infe_version == 2 else es + 10
        item_type = data[tstart:tstart + 4]
    else:
        raise SystemExit("old infe")
    ls, le = find(data, b"iloc", ms, me)
    lver = data[ls]
    sizes = struct.unpack(">H", data[ls + 4:ls + 6])[0]
    off_size, len_size, base_size = sizes >> 12, (sizes >> 8) & 15, (sizes >> 4) & 15
    index_size = sizes & 15 if lver in (1, 2) else 0
    at = ls + 6
    if lver < 2:
        n = struct.unpack(">H", data[at:at + 2])[0]
        at += 2
    else:
        n = struct.unpack(">I", data[at:at + 4])[0]
        at += 4

    def read(size):
        nonlocal at
        value = int.from_bytes(data[at:at + size], "big") if size else 0
        at += size
        return value

    for _ in range(n):
        this = read(2 if lver < 2 else 4)
        if lver in (1, 2):
            read(2)
        read(2)  # data reference
        base = read(base_size)
        extents = read(2)
        chunks = []
        for _ in range(extents):
            if index_size:
                read(index_size)
            offset = read(off_size)
            length = read(len_size)
            chunks.append(data[base + offset:base + offset + length])
        if this == item:
            return ftyp, item_type, [props[i - 1] for i in item_props[item]], b"".join(chunks)
    raise SystemExit("no item data")


def grid(tile_path, rows, columns, out):
    ftyp, item_type, props, tile_data = coded_picture(tile_path)
    ispe = [p for p in props if p[4:8] == b"ispe"][0]
    width, height = struct.unpack(">II", ispe[12:20])
    cells = rows * columns
    grid_id = cells + 1
    grid_data = struct.pack(">BBBBII", 0, 1, rows - 1, columns - 1, width * columns, height * rows)
    grid_ispe = full_box(b"ispe", 0, 0, struct.pack(">II", width * columns, height * rows))
    all_props = props + [grid_ispe]

    def meta(mdat_at):
        tile_at = mdat_at + 8
        grid_at = tile_at + len(tile_data)
        hdlr = full_box(b"hdlr", 0, 0, b"\0\0\0\0pict" + b"\0" * 12 + b"\0")
        pitm = full_box(b"pitm", 0, 0, struct.pack(">H", grid_id))
        infes = b"".join(
            full_box(b"infe", 2, 1, struct.pack(">HH", i, 0) + item_type + b"\0") for i in range(1, cells + 1))
        infes += full_box(b"infe", 2, 0, struct.pack(">HH", grid_id, 0) + b"grid" + b"\0")
        iinf = full_box(b"iinf", 0, 0, struct.pack(">H", cells + 1) + infes)
        # Every cell names the one coded tile: the encoder runs once, the decoder a thousand times.
        locs = b"".join(struct.pack(">HHHII", i, 0, 1, tile_at, len(tile_data)) for i in range(1, cells + 1))
        locs += struct.pack(">HHHII", grid_id, 0, 1, grid_at, len(grid_data))
        iloc = full_box(b"iloc", 0, 0, struct.pack(">BBH", 0x44, 0x00, cells + 1) + locs)
        dimg = box(b"dimg", struct.pack(">HH", grid_id, cells) + struct.pack(">%dH" % cells, *range(1, cells + 1)))
        iref = full_box(b"iref", 0, 0, dimg)
        ipco = box(b"ipco", b"".join(all_props))
        tile_assoc = bytes([len(props)]) + bytes(0x80 | i for i in range(1, len(props) + 1))
        entries = b"".join(struct.pack(">H", i) + tile_assoc for i in range(1, cells + 1))
        grid_assoc = [len(all_props)] + [i + 1 for i, p in enumerate(props) if p[4:8] == b"pixi"]
        entries += struct.pack(">HB", grid_id, len(grid_assoc)) + bytes(0x80 | i for i in grid_assoc)
        ipma = full_box(b"ipma", 0, 0, struct.pack(">I", cells + 1) + entries)
        iprp = box(b"iprp", ipco + ipma)
        return full_box(b"meta", 0, 0, hdlr + pitm + iloc + iinf + iref + iprp)

    head = ftyp + meta(0)
    head = ftyp + meta(len(head))
    with open(out, "wb") as f:
        f.write(head + box(b"mdat", tile_data + grid_data))


def scans(jpeg_path, count, out):
    """The file with its last scan repeated until it has `count` scans: each repeat walks the
    coefficients of the whole picture again (a refinement scan repeated is only warned of)."""
    data = open(jpeg_path, "rb").read()
    at = 2
    sos_at = []
    while at < len(data):
        if data[at] != 0xFF:
            raise SystemExit("bad marker")
        marker = data[at + 1]
        if marker == 0xD9:
            break
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        end = at + 2 + length
        if marker == 0xDA:
            sos_at.append(at)
            while not (data[end] == 0xFF and data[end + 1] not in (0x00,) and not 0xD0 <= data[end + 1] <= 0xD7):
                end += 1
        at = end
    last = data[sos_at[-1]:at]
    with open(out, "wb") as f:
        f.write(data[:at] + last * (count - len(sos_at)) + data[at:])


def ppm(width, height):
    out = sys.stdout.buffer
    out.write(b"P6\n%d %d\n255\n" % (width, height))
    row = b"\x80\x90\xa0" * width
    for _ in range(height):
        out.write(row)


def bmp_rle8(width, height, out):
    # Two palette entries and at once the end-of-bitmap mark: every pixel is skipped.
    pixels = b"\x00\x01"
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(pixels), 2835, 2835, 2, 0)
    palette = b"\0\0\0\0\xff\xff\xff\0"
    offset = 14 + len(header) + len(palette)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    open(out, "wb").write(file_header + header + palette + pixels)


def gif_screen(width, height, out):
    # One pixel in the corner of a huge logical screen.
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00" + b"\x3b"
    open(out, "wb").write(data)


CANVAS = 2000  # pixels, at 96 dots per inch


def emf(records, handles):
    body = b"".join(records)
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    frame = round(CANVAS / 96 * 2540)
    size = 88 + len(body) + len(eof)
    header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, 0, 0, CANVAS - 1, CANVAS - 1, 0, 0, frame, frame,
                         0x464D4520, 0x10000, size, len(records) + 2, handles, 0, 0, 0, 0, 1920, 1080, 508, 286)
    return header + body + eof


def hatched_brush_emf():
    return [struct.pack("<IIIIII", 39, 24, 1, 2, 0x0000FF, 5), struct.pack("<III", 37, 12, 1)]


def emf_fills(count, out):
    rect = struct.pack("<II4i", 43, 24, 0, 0, CANVAS - 1, CANVAS - 1)
    open(out, "wb").write(emf(hatched_brush_emf() + [rect] * count, 2))


def emf_polygon(points, out):
    pts = b"".join(struct.pack("<hh", (i * 7919) % CANVAS, (i * 104729) % CANVAS) for i in range(points))
    poly = struct.pack("<II4iI", 86, 28 + len(pts), 0, 0, CANVAS - 1, CANVAS - 1, points) + pts
    open(out, "wb").write(emf(hatched_brush_emf() + [poly], 2))


def wmf_fills(count, out):
    def record(function, *params):
        return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)

    records = [record(0x020B, 0, 0), record(0x020C, CANVAS, CANVAS),
               record(0x02FC, 2, 0x00FF, 0, 5), record(0x012D, 0)]
    records += [record(0x041B, CANVAS, CANVAS, 0, 0)] * count
    records.append(record(0x0000))
    body = b"".join(records)
    words = 9 + len(body) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, 7, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, CANVAS, CANVAS, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    open(out, "wb").write(placeable + struct.pack("<H", checksum) + header + body)


def main(argv):
    what = argv[1]
    if what == "grid":
        grid(argv[2], int(argv[3]), int(argv[4]), argv[5])
    elif what == "scans":
        scans(argv[2], int(argv[3]), argv[4])
    elif what == "ppm":
        ppm(int(argv[2]), int(argv[3]))
    elif what == "bmp-rle8":
        bmp_rle8(int(argv[2]), int(argv[3]), argv[4])
    elif what == "gif-screen":
        gif_screen(int(argv[2]), int(argv[3]), argv[4])
    elif what == "emf-fills":
        emf_fills(int(argv[2]), argv[3])
    elif what == "emf-polygon":
        emf_polygon(int(argv[2]), argv[3])
    elif what == "wmf-fills":
        wmf_fills(int(argv[2]), argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
