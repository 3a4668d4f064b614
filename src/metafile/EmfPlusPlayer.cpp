/*
 * Plays EMF+ records carried inside EMF comment records onto the same GdiCanvas. prescanComment
 * gathers the header DPI and whether any record type falls outside supported; decide then sets
 * m_active from that and the GDI drawing count; comment plays each record while active. Brushes,
 * pens and paths are kept in m_objects by 8-bit id, and objects split over several records are
 * first gathered in m_pending. Every shape passes through transform, which composes the world
 * transform, page scale and unit, and the canvas's device-to-picture mapping, before it is filled
 * or stroked in picture pixels; m_gdiAllowed tells EmfPlayer when GetDC hands drawing back to GDI.
 */
#include "metafile/EmfPlusPlayer.h"

#include <QLinearGradient>
#include <cmath>

namespace metafile {

namespace {
constexpr uint32_t kSignature = 0x2B464D45u;  // "EMF+"

// clang-format off
enum : uint16_t {
    Header = 0x4001, EndOfFile = 0x4002, Comment = 0x4003, GetDC = 0x4004,
    MultiFormatStart = 0x4005, MultiFormatSection = 0x4006, MultiFormatEnd = 0x4007,
    ObjectRec = 0x4008, Clear = 0x4009, FillRects = 0x400A, DrawRects = 0x400B,
    FillPolygon = 0x400C, DrawLines = 0x400D, FillEllipse = 0x400E, DrawEllipse = 0x400F,
    FillPie = 0x4010, DrawPie = 0x4011, DrawArc = 0x4012, FillRegion = 0x4013,
    FillPath = 0x4014, DrawPath = 0x4015, DrawBeziers = 0x4019,
    SetRenderingOrigin = 0x401D, SetAntiAliasMode = 0x401E, SetTextRenderingHint = 0x401F,
    SetTextContrast = 0x4020, SetInterpolationMode = 0x4021, SetPixelOffsetMode = 0x4022,
    SetCompositingMode = 0x4023, SetCompositingQuality = 0x4024, Save = 0x4025, Restore = 0x4026,
    BeginContainerNoParams = 0x4028, EndContainer = 0x4029,
    SetWorldTransform = 0x402A, ResetWorldTransform = 0x402B, MultiplyWorldTransform = 0x402C,
    TranslateWorldTransform = 0x402D, ScaleWorldTransform = 0x402E, RotateWorldTransform = 0x402F,
    SetPageTransform = 0x4030, ResetClip = 0x4031, SetClipRect = 0x4032, SetClipPath = 0x4033,
    OffsetClip = 0x4035, StrokeFillPath = 0x4037,
};
// clang-format on

QColor argb(uint32_t v)
{
    // Colours are packed with alpha in the top byte, then red, green and blue; for example
    // 0x80FF0000 is red at alpha 128.
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24));
}

// Rejects NaN, infinities and values beyond 1e9 in magnitude; an empty list passes.
bool finiteAll(std::initializer_list<double> v)
{
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e9)
            return false;
    return true;
}

// Walks the EMF+ records inside one comment record while `f` says to go on.
template <typename F>
void forEachRecord(ByteView comment, F&& f)
{
    // The comment's size at 8 is used only up to the bytes after the 12-byte comment header, and
    // must cover at least the 4-byte signature at 12. Records begin after the signature, at 16.
    const int64_t size = std::min<int64_t>(comment.u32(8), comment.size() - 12);
    if (size < 4 || comment.u32(12) != kSignature)
        return;
    const ByteView data = comment.sub(16, size - 4);
    int64_t pos = 0;
    // Each record has a 12-byte header: 16-bit type and flags, then 32-bit total size and data
    // size. The walk stops at the first record whose size is under 12, runs past the data, or
    // whose data size does not fit inside it; later records are not read.
    while (pos + 12 <= data.size()) {
        const uint16_t type = data.u16(pos);
        const uint16_t flags = data.u16(pos + 2);
        const uint32_t recSize = data.u32(pos + 4);
        const uint32_t dataSize = data.u32(pos + 8);
        if (recSize < 12 || recSize > data.size() - pos || dataSize > recSize - 12)
            return;
        if (!f(type, flags, data.sub(pos + 12, dataSize)))
            return;
        pos += recSize;
    }
}
}  // namespace

EmfPlusPlayer::EmfPlusPlayer(GdiCanvas& canvas) : m_canvas(canvas) {}

bool EmfPlusPlayer::isEmfPlus(ByteView comment)
{
    // Checks only the size field and signature; unlike forEachRecord it does not compare the size
    // with the bytes present.
    return comment.u32(8) >= 4 && comment.u32(12) == kSignature;
}

// FillRegion is named in the enum but not listed here, so a file that uses it counts as
// unsupported. Listed types with no case in playRecord, such as Header, GetDC and the rendering
// hints, play as no-ops.
bool EmfPlusPlayer::supported(uint16_t type)
{
    switch (type) {
    case Header:
    case EndOfFile:
    case Comment:
    case GetDC:
    case MultiFormatStart:
    case MultiFormatSection:
    case MultiFormatEnd:
    case ObjectRec:
    case Clear:
    case FillRects:
    case DrawRects:
    case FillPolygon:
    case DrawLines:
    case FillEllipse:
    case DrawEllipse:
    case FillPie:
    case DrawPie:
    case DrawArc:
    case FillPath:
    case DrawPath:
    case DrawBeziers:
    case SetRenderingOrigin:
    case SetAntiAliasMode:
    case SetTextRenderingHint:
    case SetTextContrast:
    case SetInterpolationMode:
    case SetPixelOffsetMode:
    case SetCompositingMode:
    case SetCompositingQuality:
    case Save:
    case Restore:
    case BeginContainerNoParams:
    case EndContainer:
    case SetWorldTransform:
    case ResetWorldTransform:
    case MultiplyWorldTransform:
    case TranslateWorldTransform:
    case ScaleWorldTransform:
    case RotateWorldTransform:
    case SetPageTransform:
    case ResetClip:
    case SetClipRect:
    case SetClipPath:
    case OffsetClip:
    case StrokeFillPath: return true;
    default: return false;
    }
}

// Reads every record of a comment: a header sets m_sawHeader and the DPI from data offsets 8 and
// 12, each accepted only strictly between 0 and 100000; any unsupported type sets m_unsupported.
// Neither flag is cleared here, so results build up over all comments scanned before decide.
void EmfPlusPlayer::prescanComment(ByteView comment)
{
    forEachRecord(comment, [&](uint16_t type, uint16_t, ByteView data) {
        if (type == Header) {
            m_sawHeader = true;
            const double dx = data.u32(8), dy = data.u32(12);
            if (dx > 0 && dx < 100000)
                m_dpiX = dx;
            if (dy > 0 && dy < 100000)
                m_dpiY = dy;
        } else if (!supported(type)) {
            m_unsupported = true;
        }
        return true;
    });
}

// Example: a dual file with one unsupported EMF+ type and 12 GDI drawing records stays on GDI;
// with no GDI drawing records it plays EMF+ anyway.
void EmfPlusPlayer::decide(int gdiDrawingRecords)
{
    // A file with EMF+ only is drawn from what we can read of it rather than left blank.
    m_active = m_sawHeader && (!m_unsupported || gdiDrawingRecords == 0);
}

// Each record played resets m_gdiAllowed, so GDI drawing is allowed only between a GetDC and the
// next EMF+ record. Returning false on timeout stops the walk over the rest of the comment.
void EmfPlusPlayer::comment(ByteView comment)
{
    if (!isEmfPlus(comment))
        return;
    // One comment may hold a whole drawing: the time limit is asked before each record in it.
    forEachRecord(comment, [&](uint16_t type, uint16_t flags, ByteView data) {
        if (m_canvas.outOfTime())
            return false;
        m_gdiAllowed = type == GetDC;
        playRecord(type, flags, data);
        return true;
    });
}

// Page units 3 to 6 scale by DPI over 72, DPI, DPI over 300 and DPI over 25.4; every other unit
// scales by 1. Only the horizontal DPI is used, for both axes. Example: unit 6, DPI 96 and page
// scale 2 give 2 * 96 / 25.4, about 7.56 per world unit, before the device-to-picture step. The
// world transform applies first.
QTransform EmfPlusPlayer::transform() const
{
    double unit = 1;
    switch (m_pageUnit) {
    case 3: unit = m_dpiX / 72.0; break;
    case 4: unit = m_dpiX; break;
    case 5: unit = m_dpiX / 300.0; break;
    case 6: unit = m_dpiX / 25.4; break;
    default: break;
    }
    const double s = m_pageScale * unit;
    return m_world * QTransform::fromScale(s, s) * m_canvas.deviceToPicture();
}

void EmfPlusPlayer::fill(const QPainterPath& world, const QBrush& brush)
{
    // A transform with any non-finite or huge entry drops the shape.
    const QTransform t = transform();
    if (!finiteAll({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}))
        return;
    QBrush b = brush;
    // A gradient's points are in world units, so the brush gets the same transform as the path;
    // other brushes are left as they are.
    if (b.gradient())
        b.setTransform(t);
    m_canvas.fillPicturePath(t.map(world), b);
}

void EmfPlusPlayer::stroke(const QPainterPath& world, const QPen& pen)
{
    const QTransform t = transform();
    if (!finiteAll({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}))
        return;
    QPen p = pen;
    // Pen width scales with the square root of the transform's area factor, then is kept between 1
    // pixel and twice the picture's width plus height. Example: width 2 under a uniform scale of 3
    // has determinant 9 and draws 6 pixels wide.
    const double scale = std::sqrt(std::abs(t.determinant()));
    const QSize picture = m_canvas.pictureSize();
    p.setWidthF(std::clamp(pen.widthF() * scale, 1.0, 2.0 * (picture.width() + picture.height())));
    const QPainterPath mapped = t.map(world);
    const QRectF b = mapped.controlPointRect();
    // Paths whose control-point bounds exceed a million pixels go through strokePicturePath;
    // smaller ones are stroked directly on the painter, with antialiasing switched on and left on.
    if (b.width() > 1e6 || b.height() > 1e6) {
        m_canvas.strokePicturePath(mapped, p);
        return;
    }
    m_canvas.painter().setRenderHint(QPainter::Antialiasing, true);
    m_canvas.painter().strokePath(mapped, p);
}

QRectF EmfPlusPlayer::readRect(ByteView d, int64_t at, bool compressed) const
{
    // Compressed rectangles use 16-bit integers; a float rectangle with any non-finite or huge
    // value comes back as a null QRectF.
    if (compressed)
        return QRectF(d.i16(at), d.i16(at + 2), d.i16(at + 4), d.i16(at + 6));
    const double x = d.f32(at), y = d.f32(at + 4), w = d.f32(at + 8), h = d.f32(at + 12);
    return finiteAll({x, y, w, h}) ? QRectF(x, y, w, h) : QRectF();
}

QPolygonF EmfPlusPlayer::readPoints(ByteView d, int64_t at, int64_t count, bool compressed, bool relative) const
{
    QPolygonF pts;
    if (relative)  // relative points are packed in 7/15-bit forms; not read here
        return pts;
    const int size = compressed ? 4 : 8;
    // The count is capped by the bytes left after at.
    count = std::clamp<int64_t>(count, 0, std::max<int64_t>(0, (d.size() - at) / size));
    pts.reserve(int(count));
    for (int64_t i = 0; i < count; ++i) {
        const int64_t o = at + i * size;
        if (compressed) {
            pts << QPointF(d.i16(o), d.i16(o + 2));
        } else {
            const double x = d.f32(o), y = d.f32(o + 4);
            // One bad float empties the whole list, so the point-count checks in the callers
            // reject the shape.
            if (!finiteAll({x, y}))
                return {};
            pts << QPointF(x, y);
        }
    }
    return pts;
}

// The brush type is at offset 4. used, when given, receives the bytes each type takes: 12 for
// solid, 20 for hatch and 48 for linear gradient. Other types give no brush.
std::optional<QBrush> EmfPlusPlayer::readBrush(ByteView d, int64_t* used) const
{
    const uint32_t type = d.u32(4);
    if (used)
        *used = 12;
    switch (type) {
    case 0: return QBrush(argb(d.u32(8)));
    case 1: {  // hatch: drawn as its foreground over its background
        if (used)
            *used = 20;
        const QColor fore = argb(d.u32(12)), back = argb(d.u32(16));
        // Every hatch becomes the foreground colour in Qt's diagonal cross pattern, whatever hatch
        // style the record names.
        QBrush b(fore, Qt::DiagCrossPattern);
        Q_UNUSED(back);
        return b;
    }
    case 4: {  // linear gradient between two colours across a rectangle
        const QRectF r = readRect(d, 16, false);
        // The gradient runs left to right across the rectangle read at 16, first colour at 32 and
        // second at 36; a rectangle with bad floats reads as empty, so both ends sit at the
        // origin.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, argb(d.u32(32)));
        g.setColorAt(1, argb(d.u32(36)));
        if (used)
            *used = 48;
        return QBrush(g);
    }
    default: return std::nullopt;
    }
}

// Flag bit 0x8000 means the value is itself an ARGB colour; otherwise its low byte is an object
// id, and a missing or non-brush object gives no brush, so callers skip the fill.
std::optional<QBrush> EmfPlusPlayer::brushFor(uint16_t flags, uint32_t idOrColor) const
{
    if (flags & 0x8000)
        return QBrush(argb(idOrColor));
    const auto it = m_objects.find(int(idOrColor & 0xFF));
    if (it == m_objects.end())
        return std::nullopt;
    if (const auto* b = std::get_if<QBrush>(&it->second))
        return *b;
    return std::nullopt;
}

// A missing or non-pen object gives NoPen, so the stroke draws nothing. Explicit dashes win over
// the dash style; styles 1 to 4 become Qt's DashLine, DotLine, DashDotLine and DashDotDotLine.
QPen EmfPlusPlayer::penFor(int id) const
{
    const auto it = m_objects.find(id);
    if (it == m_objects.end())
        return QPen(Qt::NoPen);
    const auto* p = std::get_if<PenObj>(&it->second);
    if (!p)
        return QPen(Qt::NoPen);
    QPen pen(p->brush, p->width);
    pen.setCapStyle(p->cap);
    pen.setJoinStyle(p->join);
    pen.setMiterLimit(p->miter);
    if (!p->dashes.isEmpty())
        pen.setDashPattern(p->dashes);
    else if (p->dashStyle >= 1 && p->dashStyle <= 4)
        pen.setStyle(Qt::PenStyle(p->dashStyle + 1));
    return pen;
}

void EmfPlusPlayer::object(uint16_t flags, ByteView data)
{
    // The low byte of flags is the object id and bits 8..14 its kind; bit 15 marks one part of an
    // object split over several records.
    const int id = flags & 0xFF;
    const int kind = (flags >> 8) & 0x7F;
    if (flags & 0x8000) {
        // Continued object: a total size, then this part.
        if (m_pendingId != id || m_pendingKind != kind) {
            m_pending.clear();
            m_pendingId = id;
            m_pendingKind = kind;
            m_pendingTotal = std::min<int64_t>(data.u32(0), 16 * 1024 * 1024);
        }
        const ByteView part = data.from(4);
        // A part that would push the buffer past the total is dropped; once the buffer reaches the
        // total the object is stored and the pending state cleared. Example: a total of 100 with
        // parts of 60 and 40 completes on the second part.
        if (m_pending.size() + part.size() <= m_pendingTotal)
            m_pending.append(reinterpret_cast<const char*>(part.data()), part.size());
        if (m_pending.size() >= m_pendingTotal) {
            const QByteArray whole = m_pending;
            m_pending.clear();
            m_pendingId = -1;
            storeObject(id, kind, ByteView(reinterpret_cast<const unsigned char*>(whole.constData()), whole.size()));
        }
        return;
    }
    // A final part without bit 15 completes whatever has been gathered, even if short of the
    // total, and the kind from this record is used.
    if (m_pendingId == id) {
        // The last part of a continued object comes without the continuation bit.
        if (m_pending.size() + data.size() <= m_pendingTotal)
            m_pending.append(reinterpret_cast<const char*>(data.data()), data.size());
        const QByteArray whole = m_pending;
        m_pending.clear();
        m_pendingId = -1;
        storeObject(id, kind, ByteView(reinterpret_cast<const unsigned char*>(whole.constData()), whole.size()));
        return;
    }
    storeObject(id, kind, data);
}

// Kinds 1, 2 and 3 are stored as brush, pen and path; other kinds are ignored, so an earlier
// object with the same id stays in place.
void EmfPlusPlayer::storeObject(int id, int kind, ByteView d)
{
    switch (kind) {
    case 1:
        if (auto b = readBrush(d))
            m_objects[id] = *b;
        break;
    case 2: {
        PenObj pen;
        // Pen data holds flags at 8, unit at 12 and width at 16, then optional fields in flag-bit
        // order; fields that are not used are stepped over by their size so later fields are still
        // found. A negative or non-finite width becomes 1.
        const uint32_t penFlags = d.u32(8);
        pen.unit = int(d.u32(12));
        pen.width = d.f32(16);
        if (!finiteAll({pen.width}) || pen.width < 0)
            pen.width = 1;
        int64_t at = 20;
        // Bit 0x01 marks a 24-byte block, which is skipped.
        if (penFlags & 0x01)
            at += 24;
        if (penFlags & 0x02) {
            // Cap value 2 gives round caps and 1 square caps; any other value is flat.
            pen.cap = d.i32(at) == 2 ? Qt::RoundCap : d.i32(at) == 1 ? Qt::SquareCap : Qt::FlatCap;
            at += 4;
        }
        if (penFlags & 0x04)
            at += 4;
        if (penFlags & 0x08) {
            const uint32_t j = d.u32(at);
            pen.join = j == 1 ? Qt::BevelJoin : j == 2 ? Qt::RoundJoin : Qt::MiterJoin;
            at += 4;
        }
        if (penFlags & 0x10) {
            const double m = d.f32(at);
            // Miter limits are clamped to 1..100; a non-finite one becomes 10.
            pen.miter = finiteAll({m}) ? std::clamp(m, 1.0, 100.0) : 10;
            at += 4;
        }
        if (penFlags & 0x20) {
            pen.dashStyle = d.i32(at);
            at += 4;
        }
        if (penFlags & 0x40)
            at += 4;
        if (penFlags & 0x80)
            at += 4;
        if (penFlags & 0x100) {
            // At most 64 dash lengths are read; non-positive or non-finite ones are dropped and
            // the rest capped at 10000. Qt pairs dashes with gaps, so an odd count is made even by
            // repeating the last length; for example 3, 1, 5 becomes 3, 1, 5, 5.
            const int64_t n = std::min<int64_t>(d.u32(at), 64);
            at += 4;
            for (int64_t i = 0; i < n; ++i) {
                const double v = d.f32(at + i * 4);
                if (finiteAll({v}) && v > 0)
                    pen.dashes << std::min(v, 1e4);
            }
            if (pen.dashes.size() % 2)
                pen.dashes << pen.dashes.back();
            at += n * 4;
        }
        if (penFlags & 0x200)
            at += 4;
        // Variable-size blocks are skipped by their count or byte length, each capped so the
        // offset stays bounded; the brush is read right after them.
        if (penFlags & 0x400)
            at += 4 + int64_t(std::min<uint32_t>(d.u32(at), 1u << 20)) * 4;
        if (penFlags & 0x800)
            at += 4 + int64_t(std::min<uint32_t>(d.u32(at), 1u << 24));
        if (penFlags & 0x1000)
            at += 4 + int64_t(std::min<uint32_t>(d.u32(at), 1u << 24));
        const auto brush = readBrush(d.from(at));
        // A brush that cannot be read leaves the pen black.
        pen.brush = brush.value_or(QBrush(Qt::black));
        m_objects[id] = pen;
        break;
    }
    case 3: {
        // Path data holds the point count at 4 and flags at 8, with points from 12 and one type
        // byte per point after them. Paths with flag 0x1000 are not stored, and relative points
        // yield an empty path.
        const int64_t count = std::min<int64_t>(d.u32(4), 1 << 20);
        const uint32_t pathFlags = d.u32(8);
        const bool compressed = pathFlags & 0x4000;
        if (pathFlags & 0x1000)  // run-length types and relative points: not read
            break;
        const QPolygonF pts = readPoints(d, 12, count, compressed, pathFlags & 0x0800);
        const int64_t typesAt = 12 + count * (compressed ? 4 : 8);
        QPainterPath path;
        path.setFillRule((pathFlags & 0x2000) ? Qt::WindingFill : Qt::OddEvenFill);
        for (int i = 0; i < pts.size(); ++i) {
            const uint8_t t = d.u8(typesAt + i);
            const int kindOfPoint = t & 0x07;
            // The first point always starts a figure. A type of 3 takes three points as one cubic
            // curve when enough remain, and is drawn as a line when they do not; any other type
            // draws a line.
            if (kindOfPoint == 0 || i == 0) {
                path.moveTo(pts[i]);
            } else if (kindOfPoint == 3 && i + 2 < pts.size()) {
                path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                i += 2;
            } else {
                path.lineTo(pts[i]);
            }
            // After a curve i points at the curve's last point, so that point's type byte decides
            // whether the figure closes.
            if (d.u8(typesAt + i) & 0x80)
                path.closeSubpath();
        }
        m_objects[id] = path;
        break;
    }
    default: break;
    }
}

void EmfPlusPlayer::playRecord(uint16_t type, uint16_t flags, ByteView d)
{
    // Bit 0x4000 selects 16-bit integer coordinates over floats for the shape records.
    const bool compressed = flags & 0x4000;
    switch (type) {
    case ObjectRec: object(flags, d); break;
    case Clear: {
        QPainterPath all;
        // Fills the whole picture rectangle with the ARGB colour at data offset 0.
        all.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.pictureSize())));
        m_canvas.fillPicturePath(all, argb(d.u32(0)));
        break;
    }
    case FillRects: {
        const auto brush = brushFor(flags, d.u32(0));
        // Up to 1<<20 rectangles, each 8 bytes compressed or 16 as floats, stopping at the first
        // that is not fully present.
        const int64_t n = std::min<int64_t>(d.u32(4), 1 << 20);
        const int size = compressed ? 8 : 16;
        QPainterPath path;
        for (int64_t i = 0; i < n && d.has(8 + i * size, size); ++i)
            path.addRect(readRect(d, 8 + i * size, compressed));
        if (brush)
            fill(path, *brush);
        break;
    }
    case DrawRects: {
        const int64_t n = std::min<int64_t>(d.u32(0), 1 << 20);
        const int size = compressed ? 8 : 16;
        QPainterPath path;
        for (int64_t i = 0; i < n && d.has(4 + i * size, size); ++i)
            path.addRect(readRect(d, 4 + i * size, compressed));
        // The pen id is the low byte of flags.
        stroke(path, penFor(flags & 0xFF));
        break;
    }
    case FillPolygon: {
        const auto brush = brushFor(flags, d.u32(0));
        const QPolygonF pts = readPoints(d, 8, d.u32(4), compressed, flags & 0x0800);
        QPainterPath path;
        path.addPolygon(pts);
        path.closeSubpath();
        // Fewer than three points, including an empty list from bad floats, draw nothing.
        if (brush && pts.size() >= 3)
            fill(path, *brush);
        break;
    }
    case DrawLines: {
        const QPolygonF pts = readPoints(d, 4, d.u32(0), compressed, flags & 0x0800);
        if (pts.size() < 2)
            break;
        QPainterPath path;
        path.addPolygon(pts);
        if (flags & 0x2000)
            path.closeSubpath();
        stroke(path, penFor(flags & 0xFF));
        break;
    }
    case DrawBeziers: {
        const QPolygonF pts = readPoints(d, 4, d.u32(0), compressed, flags & 0x0800);
        if (pts.size() < 4)
            break;
        QPainterPath path;
        path.moveTo(pts[0]);
        // Points after the start come in groups of three per curve, and leftover points are
        // ignored; for example 8 points give two curves and one unused point.
        for (int i = 1; i + 2 < pts.size(); i += 3)
            path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        stroke(path, penFor(flags & 0xFF));
        break;
    }
    case FillEllipse: {
        const auto brush = brushFor(flags, d.u32(0));
        QPainterPath path;
        path.addEllipse(readRect(d, 4, compressed));
        if (brush)
            fill(path, *brush);
        break;
    }
    case DrawEllipse: {
        QPainterPath path;
        path.addEllipse(readRect(d, 0, compressed));
        stroke(path, penFor(flags & 0xFF));
        break;
    }
    case FillPie:
    case DrawPie:
    case DrawArc: {
        // FillPie carries a brush at offset 0, so its angles start at 4; the others start at 0.
        // The rectangle follows the two angles.
        const int64_t at = type == FillPie ? 4 : 0;
        const double start = d.f32(at), sweep = d.f32(at + 4);
        if (!finiteAll({start, sweep}))
            break;
        const QRectF r = readRect(d, at + 8, compressed);
        QPainterPath path;
        // GDI+ angles run clockwise with y down; Qt's the other way.
        if (type == DrawArc) {
            path.arcMoveTo(r, -start);
            // Sweeps are clamped to ten full turns either way.
            path.arcTo(r, -start, -std::clamp(sweep, -3600.0, 3600.0));
        } else {
            // Pies start at the centre so that closing the figure adds both radii.
            path.moveTo(r.center());
            path.arcTo(r, -start, -std::clamp(sweep, -3600.0, 3600.0));
            path.closeSubpath();
        }
        if (type == FillPie) {
            if (const auto brush = brushFor(flags, d.u32(0)))
                fill(path, *brush);
        } else {
            stroke(path, penFor(flags & 0xFF));
        }
        break;
    }
    case FillPath: {
        // The path id is the flags' low byte while the brush comes from the data, so a colour flag
        // and a path id share the same flags word.
        const auto it = m_objects.find(flags & 0xFF);
        const auto brush = brushFor(flags, d.u32(0));
        if (it != m_objects.end() && brush)
            if (const auto* path = std::get_if<QPainterPath>(&it->second))
                fill(*path, *brush);
        break;
    }
    case DrawPath: {
        const auto it = m_objects.find(flags & 0xFF);
        if (it != m_objects.end())
            if (const auto* path = std::get_if<QPainterPath>(&it->second))
                stroke(*path, penFor(int(d.u32(0) & 0xFF)));
        break;
    }
    case Save:
    case BeginContainerNoParams:
        // States are keyed by the record's index; at most 4096 are held and a repeated index
        // overwrites. Restore removes only its own entry, so states saved after it stay until
        // restored themselves.
        if (m_saved.size() < 4096)
            m_saved[d.u32(0)] = Saved{m_world, m_pageScale, m_pageUnit, m_canvas.dc().clip};
        break;
    case Restore:
    case EndContainer: {
        const auto it = m_saved.find(d.u32(0));
        if (it == m_saved.end())
            break;
        m_world = it->second.world;
        m_pageScale = it->second.pageScale;
        m_pageUnit = it->second.pageUnit;
        m_canvas.dc().clip = it->second.clip;
        m_canvas.applyClip();
        m_saved.erase(it);
        break;
    }
    case SetWorldTransform:
    case MultiplyWorldTransform: {
        const double m[6] = {d.f32(0), d.f32(4), d.f32(8), d.f32(12), d.f32(16), d.f32(20)};
        if (!finiteAll({m[0], m[1], m[2], m[3], m[4], m[5]}))
            break;
        const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
        if (type == SetWorldTransform)
            m_world = t;
        else
            m_world = (flags & 0x2000) ? m_world * t : t * m_world;
        break;
    }
    case ResetWorldTransform: m_world = QTransform(); break;
    case TranslateWorldTransform:
    case ScaleWorldTransform: {
        const double a = d.f32(0), b = d.f32(4);
        if (!finiteAll({a, b}))
            break;
        const QTransform t =
            type == TranslateWorldTransform ? QTransform::fromTranslate(a, b) : QTransform::fromScale(a, b);
        m_world = (flags & 0x2000) ? m_world * t : t * m_world;
        break;
    }
    case RotateWorldTransform: {
        const double a = d.f32(0);
        if (!finiteAll({a}))
            break;
        QTransform t;
        // The angle is in degrees, rotating about the origin with Qt's sign convention.
        t.rotate(a);
        m_world = (flags & 0x2000) ? m_world * t : t * m_world;
        break;
    }
    case SetPageTransform: {
        const double s = d.f32(0);
        // The page unit is the flags' low byte and feeds transform; a non-finite or non-positive
        // scale becomes 1.
        m_pageUnit = flags & 0xFF;
        m_pageScale = finiteAll({s}) && s > 0 ? s : 1;
        break;
    }
    // Mode 5 with no path is the same call EmfPlayer makes for an empty EXTSELECTCLIPRGN in mode
    // 5.
    case ResetClip: m_canvas.combineClip(nullptr, 5); break;
    case SetClipRect:
    case SetClipPath: {
        QPainterPath world;
        if (type == SetClipRect) {
            // The clip rectangle is always read as floats, whatever the compressed bit says.
            world.addRect(readRect(d, 0, false));
        } else {
            const auto it = m_objects.find(flags & 0xFF);
            if (it == m_objects.end() || !std::get_if<QPainterPath>(&it->second))
                break;
            world = *std::get_if<QPainterPath>(&it->second);
        }
        const QTransform t = transform();
        if (!finiteAll({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}))
            break;
        const QPainterPath mapped = t.map(world);
        // The combine mode in flag bits 8..11 indexes this table: 0 becomes 5, 1 to 4 pass
        // through, and 5 and above become 4, giving the mode numbers combineClip also takes from
        // EMF records.
        static const int modes[] = {5, 1, 2, 3, 4, 4};
        m_canvas.combineClip(&mapped, modes[std::min((flags >> 8) & 0xF, 5)]);
        break;
    }
    case OffsetClip: {
        const double dx = d.f32(0), dy = d.f32(4);
        // Nothing happens when there is no clip.
        if (!finiteAll({dx, dy}) || !m_canvas.dc().clip)
            break;
        const QTransform t = transform();
        // Subtracting the mapped origin keeps only the linear part of the transform, so the offset
        // is scaled and rotated but not translated; for example, under a pure scale of 2 an offset
        // of (3, 0) moves the clip by (6, 0).
        const QPointF delta = t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0));
        if (finiteAll({delta.x(), delta.y()})) {
            m_canvas.dc().clip->translate(delta);
            m_canvas.applyClip();
        }
        break;
    }
    default: break;
    }
}

}  // namespace metafile
