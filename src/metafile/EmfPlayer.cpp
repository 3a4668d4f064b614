/*
 * Plays a stream of EMF records onto a GdiCanvas, one record at a time. play walks the records
 * from EmfRecordStream, sends comments to an EmfPlusPlayer while that player is active, and routes
 * every other record through record, which updates the canvas's DcState, the object table or the
 * current path, or draws. Objects created by index live in m_objects until selected into the
 * DcState or deleted; stock objects are built on demand from indices with the high bit set. The
 * byte readers at the top cap every count by the bytes actually present, so short records yield
 * fewer points.
 */
#include "metafile/EmfPlayer.h"

#include "metafile/AnsiText.h"
#include "metafile/BlitPainter.h"
#include "metafile/DibDecoder.h"
#include "metafile/EmfBitmapRecords.h"
#include "metafile/EmfPlusPlayer.h"
#include "metafile/EmfRecordStream.h"
#include "metafile/GdiStyle.h"
#include "metafile/TextPainter.h"

#include <cmath>
#include <uemf.h>

namespace metafile {

namespace {
// Reads red, green and blue from three consecutive bytes; the byte after them is not read.
QColor colorRef(ByteView r, int64_t at)
{
    return QColor(r.u8(at), r.u8(at + 1), r.u8(at + 2));
}

// Reads four 32-bit integers as left, top, right, bottom; the rectangle is not normalized, so an
// inverted one keeps its negative size.
QRectF rectL(ByteView r, int64_t at)
{
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

QPointF pointL(ByteView r, int64_t at)
{
    return QPointF(r.i32(at), r.i32(at + 4));
}

// Points of a record, the count capped by the bytes actually there.
QPolygonF points(ByteView r, int64_t at, int64_t count, bool small)
{
    // Example: a 40-byte record with 8-byte points starting at 28 fits one point, so a claimed
    // count of 5 yields one point.
    const int size = small ? 4 : 8;
    const int64_t fit = std::max<int64_t>(0, (r.size() - at) / size);
    count = std::clamp<int64_t>(count, 0, fit);
    QPolygonF pts;
    pts.reserve(int(count));
    for (int64_t i = 0; i < count; ++i) {
        const int64_t o = at + i * size;
        pts << (small ? QPointF(r.i16(o), r.i16(o + 2)) : QPointF(r.i32(o), r.i32(o + 4)));
    }
    return pts;
}

// Reads a poly-poly record: polygon count at 24, total point count at 28, one 32-bit count per
// polygon from 32, then all points packed. Each count is capped by what is left; for example
// counts 3 and 4 with only 5 points present give a 3-point polygon and a 2-point one.
QVector<QPolygonF> polyPoints(ByteView r, bool small)
{
    const int64_t polys = std::min<int64_t>(r.u32(24), std::max<int64_t>(0, (r.size() - 32) / 4));
    const int64_t total = r.u32(28);
    int64_t at = 32 + polys * 4;
    const int size = small ? 4 : 8;
    const int64_t fit = std::max<int64_t>(0, (r.size() - at) / size);
    int64_t left = std::min(total, fit);
    QVector<QPolygonF> out;
    // The loop ends once the points run out, so trailing polygons are dropped rather than returned
    // empty.
    for (int64_t i = 0; i < polys && left > 0; ++i) {
        const int64_t n = std::min<int64_t>(r.u32(32 + i * 4), left);
        out << points(r, at, n, small);
        at += n * size;
        left -= n;
    }
    return out;
}

// Lists the records that put pixels on the page plus the clip-changing ones; play uses it to hold
// back GDI drawing while EMF+ draws.
bool isDrawing(uint32_t t)
{
    switch (t) {
    // clang-format off
    case U_EMR_POLYBEZIER: case U_EMR_POLYGON: case U_EMR_POLYLINE: case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO: case U_EMR_POLYPOLYLINE: case U_EMR_POLYPOLYGON: case U_EMR_SETPIXELV:
    case U_EMR_ANGLEARC: case U_EMR_ELLIPSE: case U_EMR_RECTANGLE: case U_EMR_ROUNDRECT:
    case U_EMR_ARC: case U_EMR_CHORD: case U_EMR_PIE: case U_EMR_LINETO: case U_EMR_ARCTO:
    case U_EMR_POLYDRAW: case U_EMR_FILLPATH: case U_EMR_STROKEANDFILLPATH: case U_EMR_STROKEPATH:
    case U_EMR_FILLRGN: case U_EMR_FRAMERGN: case U_EMR_INVERTRGN: case U_EMR_PAINTRGN:
    case U_EMR_BITBLT: case U_EMR_STRETCHBLT: case U_EMR_MASKBLT: case U_EMR_PLGBLT:
    case U_EMR_SETDIBITSTODEVICE: case U_EMR_STRETCHDIBITS: case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW: case U_EMR_POLYBEZIER16: case U_EMR_POLYGON16: case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16: case U_EMR_POLYLINETO16: case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16: case U_EMR_POLYDRAW16: case U_EMR_SMALLTEXTOUT:
    case U_EMR_ALPHABLEND: case U_EMR_TRANSPARENTBLT: case U_EMR_GRADIENTFILL:
    case U_EMR_EXTSELECTCLIPRGN: case U_EMR_INTERSECTCLIPRECT: case U_EMR_EXCLUDECLIPRECT:
    case U_EMR_SELECTCLIPPATH: case U_EMR_OFFSETCLIPRGN:
        // clang-format on
        return true;
    default: return false;
    }
}

// Rejects NaN, infinities and magnitudes of 1e9 or more, so a world transform is applied only when
// every entry lies below that.
bool finite(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e9;
}
}  // namespace

bool EmfPlayer::isDrawingRecord(uint32_t type)
{
    return isDrawing(type);
}

EmfPlayer::EmfPlayer(GdiCanvas& canvas, EmfPlusPlayer* plus)
    : m_canvas(canvas), m_plus(plus), m_objects(canvas.limits().maxObjects)
{
}

// Returns 0 as soon as the canvas runs out of time, even after records were drawn. The count also
// includes records skipped below, so it counts records read rather than records drawn.
int EmfPlayer::play(ByteView file)
{
    EmfRecordStream stream(file);
    EmfRecordStream::Record rec;
    int played = 0;
    while (stream.next(rec)) {
        if (m_canvas.outOfTime())
            return 0;
        ++played;
        // While EMF+ is active every comment goes to it; EmfPlusPlayer::comment ignores those
        // without the EMF+ signature.
        if (rec.type == U_EMR_COMMENT && m_plus && m_plus->active()) {
            m_plus->comment(rec.bytes);
            continue;
        }
        // Records the stream flags as not safe are counted but not played.
        if (!rec.safe)
            continue;
        // GDI+ draws a dual file from its EMF+ records; the GDI ones are its fallback.
        if (m_plus && m_plus->active() && isDrawing(rec.type) && !m_plus->gdiAllowed())
            continue;
        record(rec.type, rec.bytes);
    }
    // A comment whose EMF+ records ran out of time ends the drawing as a record would.
    return m_canvas.timedOut() ? 0 : played;
}

// Each case reads fixed offsets from the record start, where offset 8 is the first field after the
// type and size.
void EmfPlayer::record(uint32_t type, ByteView r)
{
    DcState& dc = m_canvas.dc();
    switch (type) {
    case U_EMR_HEADER:
    case U_EMR_EOF: break;

    // ---- mapping and state ----
    case U_EMR_SETWINDOWEXTEX: dc.windowExt = pointL(r, 8); break;
    case U_EMR_SETWINDOWORGEX: dc.windowOrg = pointL(r, 8); break;
    case U_EMR_SETVIEWPORTEXTEX: dc.viewportExt = pointL(r, 8); break;
    case U_EMR_SETVIEWPORTORGEX: dc.viewportOrg = pointL(r, 8); break;
    case U_EMR_SETBRUSHORGEX: dc.brushOrg = pointL(r, 8); break;
    // Both scale records multiply the chosen extent by numerator over denominator per axis; for
    // example a window extent of 1000 by 500 scaled by 1/2 and 3/1 becomes 500 by 1500. A zero
    // denominator leaves the extent unchanged.
    case U_EMR_SCALEVIEWPORTEXTEX:
    case U_EMR_SCALEWINDOWEXTEX: {
        const double xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
        if (xd == 0 || yd == 0)
            break;
        QPointF& ext = type == U_EMR_SCALEVIEWPORTEXTEX ? dc.viewportExt : dc.windowExt;
        ext = QPointF(ext.x() * xn / xd, ext.y() * yn / yd);
        break;
    }
    case U_EMR_SETMAPMODE: {
        const int mode = r.i32(8);
        // Map modes outside 1..8 are ignored and the previous mode stays.
        if (mode >= 1 && mode <= 8)
            dc.mapMode = mode;
        break;
    }
    case U_EMR_SETBKMODE: dc.bkMode = r.i32(8); break;
    case U_EMR_SETPOLYFILLMODE: dc.polyFillMode = r.i32(8); break;
    case U_EMR_SETROP2: dc.rop2 = r.i32(8); break;
    case U_EMR_SETTEXTALIGN: dc.textAlign = r.u32(8); break;
    case U_EMR_SETTEXTCOLOR: dc.textColor = colorRef(r, 8); break;
    case U_EMR_SETBKCOLOR: dc.bkColor = colorRef(r, 8); break;
    case U_EMR_SETARCDIRECTION: dc.arcDirection = r.i32(8); break;
    case U_EMR_SETMITERLIMIT: dc.miterLimit = r.u32(8); break;
    case U_EMR_SAVEDC: m_canvas.saveDc(); break;
    case U_EMR_RESTOREDC: m_canvas.restoreDc(r.i32(8)); break;
    case U_EMR_SETWORLDTRANSFORM:
    case U_EMR_MODIFYWORLDTRANSFORM: {
        const QTransform xf(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        // SETWORLDTRANSFORM always replaces the world (mode 4); MODIFYWORLDTRANSFORM takes its
        // mode from the field after the six floats.
        setTransform(xf, type == U_EMR_SETWORLDTRANSFORM ? 4 : r.u32(32));
        break;
    }

    // ---- objects ----
    case U_EMR_CREATEPEN: createPen(r); break;
    case U_EMR_EXTCREATEPEN: createExtPen(r); break;
    case U_EMR_CREATEBRUSHINDIRECT: createBrush(r); break;
    case U_EMR_CREATEDIBPATTERNBRUSHPT: createPatternBrush(r, false); break;
    case U_EMR_CREATEMONOBRUSH: createPatternBrush(r, true); break;
    case U_EMR_EXTCREATEFONTINDIRECTW: createFont(r); break;
    case U_EMR_CREATEPALETTE: createPalette(r); break;
    case U_EMR_SELECTOBJECT: selectObject(r.u32(8)); break;
    // A palette is selected through the same path as pens and brushes; selectObject sorts it by
    // its stored kind.
    case U_EMR_SELECTPALETTE: selectObject(r.u32(8)); break;
    // Deleting frees the table slot only; the copy already selected into the DcState keeps
    // drawing.
    case U_EMR_DELETEOBJECT: m_objects.remove(r.u32(8)); break;

    // ---- clipping ----
    case U_EMR_INTERSECTCLIPRECT: m_canvas.intersectClipRect(rectL(r, 8)); break;
    case U_EMR_EXCLUDECLIPRECT: m_canvas.excludeClipRect(rectL(r, 8)); break;
    case U_EMR_OFFSETCLIPRGN: m_canvas.offsetClip(pointL(r, 8)); break;
    case U_EMR_EXTSELECTCLIPRGN: clipRegion(r); break;
    case U_EMR_SELECTCLIPPATH: m_canvas.selectClipPath(r.i32(8)); break;

    // ---- paths ----
    case U_EMR_BEGINPATH: m_canvas.beginPath(); break;
    case U_EMR_ENDPATH: m_canvas.endPath(); break;
    case U_EMR_ABORTPATH: m_canvas.abortPath(); break;
    case U_EMR_CLOSEFIGURE: m_canvas.closeFigure(); break;
    case U_EMR_FILLPATH: m_canvas.fillPath(); break;
    case U_EMR_STROKEPATH: m_canvas.strokePath(); break;
    case U_EMR_STROKEANDFILLPATH: m_canvas.strokeAndFillPath(); break;
    case U_EMR_FLATTENPATH: m_canvas.flattenPath(); break;
    case U_EMR_WIDENPATH: m_canvas.widenPath(); break;

    // ---- shapes ----
    case U_EMR_MOVETOEX: m_canvas.moveTo(pointL(r, 8)); break;
    case U_EMR_LINETO: m_canvas.lineTo(pointL(r, 8)); break;
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIER16: m_canvas.polyBezier(points(r, 28, r.u32(24), type == U_EMR_POLYBEZIER16)); break;
    case U_EMR_POLYGON:
    case U_EMR_POLYGON16: m_canvas.polygon(points(r, 28, r.u32(24), type == U_EMR_POLYGON16)); break;
    case U_EMR_POLYLINE:
    case U_EMR_POLYLINE16: m_canvas.polyline(points(r, 28, r.u32(24), type == U_EMR_POLYLINE16)); break;
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIERTO16: m_canvas.polyBezierTo(points(r, 28, r.u32(24), type == U_EMR_POLYBEZIERTO16)); break;
    case U_EMR_POLYLINETO:
    case U_EMR_POLYLINETO16: m_canvas.polylineTo(points(r, 28, r.u32(24), type == U_EMR_POLYLINETO16)); break;
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYLINE16: m_canvas.polyPolyline(polyPoints(r, type == U_EMR_POLYPOLYLINE16)); break;
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYGON16: m_canvas.polyPolygon(polyPoints(r, type == U_EMR_POLYPOLYGON16)); break;
    case U_EMR_POLYDRAW:
    case U_EMR_POLYDRAW16: {
        const bool small = type == U_EMR_POLYDRAW16;
        const QPolygonF pts = points(r, 28, r.u32(24), small);
        // The per-point type bytes start right after the points actually read, so a capped point
        // count also moves where types are read; type bytes past the record's end shorten the
        // kinds list.
        const int64_t typesAt = 28 + int64_t(pts.size()) * (small ? 4 : 8);
        QVector<uint8_t> kinds;
        for (int i = 0; i < pts.size() && r.has(typesAt + i, 1); ++i)
            kinds << r.u8(typesAt + i);
        m_canvas.polyDraw(pts, kinds);
        break;
    }
    case U_EMR_RECTANGLE: m_canvas.rectangle(rectL(r, 8)); break;
    case U_EMR_ELLIPSE: m_canvas.ellipse(rectL(r, 8)); break;
    case U_EMR_ROUNDRECT: m_canvas.roundRect(rectL(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
    case U_EMR_ARC: m_canvas.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiCanvas::ArcKind::Arc); break;
    case U_EMR_ARCTO: m_canvas.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiCanvas::ArcKind::ArcTo); break;
    case U_EMR_CHORD: m_canvas.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiCanvas::ArcKind::Chord); break;
    case U_EMR_PIE: m_canvas.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiCanvas::ArcKind::Pie); break;
    case U_EMR_ANGLEARC: m_canvas.angleArc(pointL(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case U_EMR_SETPIXELV: m_canvas.setPixel(pointL(r, 8), colorRef(r, 16)); break;

    // ---- regions, bitmaps, text ----
    case U_EMR_FILLRGN:
    case U_EMR_FRAMERGN:
    case U_EMR_INVERTRGN:
    case U_EMR_PAINTRGN: regionRecord(type, r); break;
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT:
    case U_EMR_ALPHABLEND:
    case U_EMR_TRANSPARENTBLT:
    case U_EMR_MASKBLT: EmfBitmapRecords::bitBlt(m_canvas, r, type); break;
    case U_EMR_STRETCHDIBITS: EmfBitmapRecords::stretchDiBits(m_canvas, r); break;
    case U_EMR_SETDIBITSTODEVICE: EmfBitmapRecords::setDiBitsToDevice(m_canvas, r); break;
    case U_EMR_EXTTEXTOUTW: text(r, true); break;
    case U_EMR_EXTTEXTOUTA: text(r, false); break;
    case U_EMR_SMALLTEXTOUT: smallText(r); break;
    case U_EMR_GRADIENTFILL: EmfBitmapRecords::gradientFill(m_canvas, r); break;
    default: break;
    }
}

// Does nothing when any of the six entries fails finite. Mode 2 computes xf * world, which under
// Qt's row-vector points applies xf before the current world; mode 3 applies it after. Other modes
// leave the world unchanged.
void EmfPlayer::setTransform(const QTransform& xf, uint32_t mode)
{
    const double v[] = {xf.m11(), xf.m12(), xf.m21(), xf.m22(), xf.dx(), xf.dy()};
    for (double x : v)
        if (!finite(x))
            return;
    QTransform& world = m_canvas.dc().world;
    switch (mode) {
    case 1: world = QTransform(); break;
    case 2: world = xf * world; break;
    case 3: world = world * xf; break;
    case 4: world = xf; break;
    default: break;
    }
}

// ---- objects ----------------------------------------------------------------------------

void EmfPlayer::createPen(ByteView r)
{
    LogPen pen;
    pen.style = r.u32(12);
    // Width is stored as its absolute value, so a negative width draws like the positive one.
    pen.width = std::abs(r.i32(16));
    pen.color = colorRef(r, 24);
    m_objects.put(r.u32(8), pen);
}

void EmfPlayer::createExtPen(ByteView r)
{
    LogPen pen;
    pen.style = r.u32(28);
    pen.width = r.u32(32);
    // A brush style of 1 at 36 replaces the low four bits of the pen style with 5 and keeps the
    // higher style bits.
    if (r.u32(36) == 1)  // a null brush draws nothing
        pen.style = (pen.style & ~0xFu) | 5;
    pen.color = colorRef(r, 40);
    // At most 32 user dash entries are kept, fewer if the record ends first.
    const int64_t entries = std::min<int64_t>(r.u32(48), 32);
    for (int64_t i = 0; i < entries && r.has(52 + i * 4, 4); ++i)
        pen.userDashes << r.u32(52 + i * 4);
    m_objects.put(r.u32(8), pen);
}

void EmfPlayer::createBrush(ByteView r)
{
    LogBrush brush;
    brush.style = r.u32(12);
    brush.color = colorRef(r, 16);
    brush.hatch = r.u32(20);
    // Only styles 1 and 2 are kept; every other value becomes 0.
    if (brush.style != 1 && brush.style != 2)
        brush.style = 0;
    m_objects.put(r.u32(8), brush);
}

void EmfPlayer::createPatternBrush(ByteView r, bool mono)
{
    LogBrush brush;
    // Style 6 marks a pattern brush decoded from the record's own header and bits located at
    // 16..28. monochrome is set only when the record was a mono brush and the bitmap has one bit
    // per pixel.
    brush.style = 6;
    const ByteView bmi = r.sub(r.u32(16), r.u32(20));
    const ByteView bits = r.sub(r.u32(24), r.u32(28));
    brush.pattern = DibDecoder::decode(bmi, bits, m_canvas.limits());
    brush.monochrome = mono && DibDecoder::bitCount(bmi) == 1;
    brush.color = Qt::black;
    m_objects.put(r.u32(8), brush);
}

void EmfPlayer::createFont(ByteView r)
{
    LogFont font;
    font.height = r.i32(12);
    font.width = r.i32(16);
    font.escapement = r.i32(20);
    font.weight = r.i32(28);
    font.italic = r.u8(32);
    font.underline = r.u8(33);
    font.strikeOut = r.u8(34);
    font.charset = r.u8(35);
    QString face;
    // The face name is at most 32 UTF-16 units, ending at the first zero unit or at the end of the
    // record.
    for (int i = 0; i < 32 && r.has(40 + i * 2, 2); ++i) {
        const char16_t c = r.u16(40 + i * 2);
        if (!c)
            break;
        face += QChar(c);
    }
    font.face = face;
    m_objects.put(r.u32(8), font);
}

void EmfPlayer::createPalette(ByteView r)
{
    Palette pal;
    // The entry count is the 16-bit field at 14, capped at 256; each entry takes 4 bytes, of which
    // the fourth is not read.
    const int n = std::min<int>(r.u16(14), 256);
    for (int i = 0; i < n && r.has(16 + i * 4, 4); ++i)
        pal.colors << QColor(r.u8(16 + i * 4), r.u8(17 + i * 4), r.u8(18 + i * 4));
    m_objects.put(r.u32(8), pal);
}

// Indices with the high bit set name stock objects built by ObjectTable::stock, and the optional
// keeps that temporary alive while obj points into it. Unknown indices and empty slots leave the
// DcState as it is. Selecting copies the object into the DcState.
void EmfPlayer::selectObject(uint32_t index)
{
    std::optional<GdiObject> stock;
    const GdiObject* obj = nullptr;
    if (index & 0x80000000u) {
        stock = ObjectTable::stock(index);
        obj = stock ? &*stock : nullptr;
    } else {
        obj = m_objects.get(index);
    }
    if (!obj)
        return;
    DcState& dc = m_canvas.dc();
    if (const auto* p = std::get_if<LogPen>(obj))
        dc.pen = *p;
    else if (const auto* b = std::get_if<LogBrush>(obj))
        dc.brush = *b;
    else if (const auto* f = std::get_if<LogFont>(obj))
        dc.font = *f;
    else if (const auto* pal = std::get_if<Palette>(obj))
        dc.palette = *pal;
}

// ---- clipping and regions -----------------------------------------------------------------

QPainterPath EmfPlayer::regionPath(ByteView data) const
{
    QPainterPath path;
    // Winding fill makes overlapping rectangles add up to their union instead of cancelling.
    path.setFillRule(Qt::WindingFill);
    // Rectangles start after the region header, whose size at 0 is never taken below 32; the count
    // at 8 is capped at 10000 and reading stops at the first rectangle not fully present.
    // Rectangles are in device units and are mapped to picture pixels at the end.
    const int64_t headerSize = std::max<int64_t>(32, data.u32(0));
    const int64_t count = std::min<int64_t>(data.u32(8), 10000);
    for (int64_t i = 0; i < count && data.has(headerSize + i * 16, 16); ++i) {
        const QRectF rect = rectL(data, headerSize + i * 16).normalized();
        path.addRect(rect);
    }
    return m_canvas.deviceToPicture().map(path);
}

void EmfPlayer::clipRegion(ByteView r)
{
    const uint32_t size = r.u32(8);
    const int mode = r.i32(12);
    // An empty region or one longer than the record still applies mode 5, passing no path; every
    // other mode is then ignored.
    if (size == 0 || !r.has(16, size)) {
        if (mode == 5)
            m_canvas.combineClip(nullptr, 5);
        return;
    }
    const QPainterPath region = regionPath(r.sub(16, size));
    m_canvas.combineClip(&region, mode);
}

void EmfPlayer::regionRecord(uint32_t type, ByteView r)
{
    const uint32_t size = r.u32(24);
    // The region data follows fixed fields that differ per type: FILLRGN has a brush index,
    // FRAMERGN a brush index and frame size, and the other two only the size.
    const int64_t dataAt = type == U_EMR_FILLRGN ? 32 : type == U_EMR_FRAMERGN ? 40 : 28;
    if (!r.has(dataAt, size))
        return;
    const QPainterPath region = regionPath(r.sub(dataAt, size));
    DcState& dc = m_canvas.dc();
    LogBrush brush = dc.brush;
    if (type == U_EMR_FILLRGN || type == U_EMR_FRAMERGN) {
        const uint32_t index = r.u32(28);
        std::optional<GdiObject> stock;
        // Same stock-or-table lookup as selectObject; a missing or non-brush object leaves the
        // current brush in use.
        const GdiObject* obj = (index & 0x80000000u) ? (stock = ObjectTable::stock(index), stock ? &*stock : nullptr)
                                                     : m_objects.get(index);
        if (const auto* b = obj ? std::get_if<LogBrush>(obj) : nullptr)
            brush = *b;
    }
    switch (type) {
    case U_EMR_INVERTRGN:
        // Inversion fills with black under the NotDestination raster op, so the colour only marks
        // the area; composition is set back to SourceOver afterwards.
        m_canvas.painter().setCompositionMode(QPainter::RasterOp_NotDestination);
        m_canvas.fillPicturePath(region, Qt::black);
        m_canvas.painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case U_EMR_FRAMERGN: {
        // Frame width is the value at 32, clamped to 1..1000 and multiplied by deviceScale; for
        // example 3 at deviceScale 2 strokes 6 pixels wide. Simplifying first merges the
        // rectangles so the outline of their union is stroked, not every rectangle's edges.
        const double w = std::clamp<double>(r.i32(32), 1, 1000) * m_canvas.deviceScale();
        m_canvas.strokePicturePath(region.simplified(), QPen(brush.color, w));
        break;
    }
    default:
        // FILLRGN and PAINTRGN draw nothing when the chosen brush is null.
        if (!brush.isNull())
            m_canvas.fillPicturePath(region, GdiStyle::brush(brush, dc, m_canvas.deviceScale()));
        break;
    }
}

// ---- text --------------------------------------------------------------------------------

void EmfPlayer::text(ByteView r, bool wide)
{
    TextPainter::Run run;
    run.reference = pointL(r, 36);
    // Reference point at 36, character count at 44 capped at 65536, string offset at 48, options
    // at 52, clip rectangle at 56 and spacing offset at 72. hasRect is set when either bit 0x2 or
    // 0x4 of the options is set.
    const int64_t chars = std::min<int64_t>(r.u32(44), 65536);
    const int64_t at = r.u32(48);
    run.options = r.u32(52);
    run.rect = rectL(r, 56);
    run.hasRect = run.options & 0x6;
    const int64_t bytes = chars * (wide ? 2 : 1);
    // A string that does not fit in the record drops the whole run; with zero characters the check
    // is skipped and TextPainter is still called.
    if (chars > 0 && !r.has(at, bytes))
        return;
    if (wide) {
        QString s(int(chars), Qt::Uninitialized);
        for (int64_t i = 0; i < chars; ++i)
            s[int(i)] = QChar(char16_t(r.u16(at + i * 2)));
        run.text = s;
    } else {
        // Single-byte text is decoded with the charset of the currently selected font.
        run.text = AnsiText::decode(r.data() + at, chars, m_canvas.dc().font.charset);
    }
    const int64_t dxAt = r.u32(72);
    // With option bit 0x2000 each character has two spacing values instead of one; for example 5
    // characters need 10 integers, 40 bytes. The array is read only when it lies wholly inside the
    // record; otherwise dx stays empty.
    const int64_t dxCount = chars * ((run.options & 0x2000) ? 2 : 1);
    if (dxAt > 0 && r.has(dxAt, dxCount * 4)) {
        run.dx.reserve(int(dxCount));
        for (int64_t i = 0; i < dxCount; ++i)
            run.dx << r.i32(dxAt + i * 4);
    }
    TextPainter::draw(m_canvas, run);
}

void EmfPlayer::smallText(ByteView r)
{
    TextPainter::Run run;
    run.reference = pointL(r, 8);
    const int64_t chars = std::min<int64_t>(r.u32(16), 65536);
    const uint32_t options = r.u32(20);
    int64_t at = 36;
    // The rectangle is present unless bit 0x100 is set; when present it moves the text 16 bytes
    // further on.
    if (!(options & 0x100)) {  // ETO_NO_RECT
        run.rect = rectL(r, 36);
        run.hasRect = options & 0x6;
        at += 16;
    }
    // Only bits 0x2 and 0x4 are passed to TextPainter.
    run.options = options & 0x6;
    const bool small = options & 0x200;  // ETO_SMALL_CHARS: 8-bit characters
    if (!r.has(at, chars * (small ? 1 : 2)))
        return;
    for (int64_t i = 0; i < chars; ++i)
        run.text += small ? QChar(r.u8(at + i)) : QChar(char16_t(r.u16(at + i * 2)));
    TextPainter::draw(m_canvas, run);
}

}  // namespace metafile
