/*
 * Turns the records of a WMF into changes of DC state, object-table entries and drawing calls on a
 * GdiCanvas. play pulls records from a WmfRecordStream and passes each one the stream marks safe
 * to record, which reads its parameters and either acts itself or hands the larger records to the
 * helper methods below. Created pens, brushes, fonts, palettes and regions go into the lowest free
 * slot of an ObjectTable, and SelectObject, DeleteObject, SelectClipRegion and the region records
 * later name them by that slot number. Drawing calls get logical coordinates; stored regions are
 * mapped with toPicture before they clip or fill.
 */
#include "metafile/WmfPlayer.h"

#include "metafile/AnsiText.h"
#include "metafile/BlitPainter.h"
#include "metafile/DibDecoder.h"
#include "metafile/GdiStyle.h"
#include "metafile/TextPainter.h"
#include "metafile/WmfRecordStream.h"
#include "metafile/WmfRecords.h"

namespace metafile {

namespace {
// A COLORREF is red, green and blue bytes in that order; its fourth byte is not read.
QColor colorRef(ByteView p, int64_t at)
{
    return QColor(p.u8(at), p.u8(at + 1), p.u8(at + 2));
}

// WMF parameters are stored last first: a rectangle is bottom, right, top, left.
QRectF rectBackwards(ByteView p, int64_t at)
{
    // Example: words 100, 200, 10, 20 at offsets 0, 2, 4, 6 give the rectangle from (20, 10) to
    // (200, 100).
    return QRectF(QPointF(p.i16(at + 6), p.i16(at + 4)), QPointF(p.i16(at + 2), p.i16(at)));
}

// A point is stored y first, then x.
QPointF pointBackwards(ByteView p, int64_t at)
{
    return QPointF(p.i16(at + 2), p.i16(at));
}

QPolygonF points(ByteView p, int64_t at, int64_t count)
{
    // The count is cut to the whole 4-byte points left after `at`, and a negative count or an `at`
    // past the end gives an empty polygon; with 14 bytes and at = 2 at most 3 points are read.
    count = std::clamp<int64_t>(count, 0, std::max<int64_t>(0, (p.size() - at) / 4));
    QPolygonF pts;
    pts.reserve(int(count));
    for (int64_t i = 0; i < count; ++i)
        pts << QPointF(p.i16(at + i * 4), p.i16(at + i * 4 + 2));
    return pts;
}
}  // namespace

// The table never gets more slots than the canvas limits allow, whatever the header asks for.
WmfPlayer::WmfPlayer(GdiCanvas& canvas, uint32_t objectSlots)
    : m_canvas(canvas), m_objects(std::min(objectSlots, canvas.limits().maxObjects))
{
}

int WmfPlayer::play(ByteView file, int64_t firstRecord)
{
    WmfRecordStream stream(file, firstRecord);
    WmfRecordStream::Record rec;
    int played = 0;
    while (stream.next(rec)) {
        // Running out of time reports 0 rather than the records played so far.
        if (m_canvas.outOfTime())
            return 0;
        ++played;
        // Records the stream does not mark safe are counted but not played; the stream has already
        // stepped past them.
        if (rec.safe)
            record(rec.function, rec.params);
    }
    return played;
}

void WmfPlayer::record(uint16_t function, ByteView p)
{
    DcState& dc = m_canvas.dc();
    switch (function) {
    case wmr::SetWindowOrg: dc.windowOrg = pointBackwards(p, 0); break;
    case wmr::SetWindowExt: dc.windowExt = pointBackwards(p, 0); break;
    case wmr::OffsetWindowOrg: dc.windowOrg += pointBackwards(p, 0); break;
    case wmr::SetViewportOrg: dc.viewportOrg = pointBackwards(p, 0); break;
    case wmr::SetViewportExt: dc.viewportExt = pointBackwards(p, 0); break;
    case wmr::OffsetViewportOrg: dc.viewportOrg += pointBackwards(p, 0); break;
    case wmr::ScaleWindowExt:
    case wmr::ScaleViewportExt: {
        // The four words are stored in reverse: y denominator, y numerator, x denominator, x
        // numerator. Example: extent (1000, 500) with x scaled by 1/2 and y by 3/1 becomes (500,
        // 1500); a zero denominator leaves the extent unchanged.
        const double yd = p.i16(0), yn = p.i16(2), xd = p.i16(4), xn = p.i16(6);
        if (xd == 0 || yd == 0)
            break;
        QPointF& ext = function == wmr::ScaleWindowExt ? dc.windowExt : dc.viewportExt;
        ext = QPointF(ext.x() * xn / xd, ext.y() * yn / yd);
        break;
    }
    case wmr::SetMapMode: dc.mapMode = p.u16(0); break;
    case wmr::SetBkMode: dc.bkMode = p.u16(0); break;
    case wmr::SetPolyFillMode: dc.polyFillMode = p.u16(0); break;
    case wmr::SetRop2: dc.rop2 = p.u16(0); break;
    case wmr::SetTextAlign: dc.textAlign = p.u16(0); break;
    case wmr::SetTextColor: dc.textColor = colorRef(p, 0); break;
    case wmr::SetBkColor: dc.bkColor = colorRef(p, 0); break;
    case wmr::SetTextCharExtra: dc.textCharExtra = p.i16(0); break;
    case wmr::SaveDc: m_canvas.saveDc(); break;
    case wmr::RestoreDc: m_canvas.restoreDc(p.i16(0)); break;

    case wmr::CreatePenIndirect: {
        LogPen pen;
        pen.style = p.u16(0);
        // The pen's width is the x of the point at offset 2; its y at offset 4 is not read, and a
        // negative width is drawn as positive.
        pen.width = std::abs(p.i16(2));
        pen.color = colorRef(p, 6);
        m_objects.putLowestFree(pen);
        break;
    }
    case wmr::CreateBrushIndirect: {
        LogBrush brush;
        brush.style = p.u16(0);
        brush.color = colorRef(p, 2);
        brush.hatch = p.u16(6);
        // Only styles 1 and 2 are kept; every other style, including pattern styles that have no
        // bitmap here, becomes 0.
        if (brush.style != 1 && brush.style != 2)
            brush.style = 0;
        m_objects.putLowestFree(brush);
        break;
    }
    case wmr::CreateFontIndirect: {
        LogFont font;
        font.height = p.i16(0);
        font.width = p.i16(2);
        font.escapement = p.i16(4);
        font.weight = p.i16(8);
        font.italic = p.u8(10);
        font.underline = p.u8(11);
        font.strikeOut = p.u8(12);
        font.charset = p.u8(13);
        QByteArray face;
        // The face name is at most 32 bytes from offset 18 and ends at the first zero byte or at
        // the end of the parameters, whichever comes first.
        for (int i = 0; i < 32 && p.has(18 + i, 1) && p.u8(18 + i); ++i)
            face += char(p.u8(18 + i));
        font.face =
            AnsiText::decode(reinterpret_cast<const unsigned char*>(face.constData()), face.size(), font.charset);
        m_objects.putLowestFree(font);
        break;
    }
    case wmr::DibCreatePatternBrush: {
        LogBrush brush;
        // The packed DIB starts after two words at offsets 0 and 2.
        brush.style = 6;
        brush.pattern = DibDecoder::decodePacked(p.from(4), m_canvas.limits());
        m_objects.putLowestFree(brush);
        break;
    }
    case wmr::CreatePatternBrush: createPatternBrush(p); break;
    case wmr::CreatePalette: {
        Palette pal;
        // Entries are 4 bytes each from offset 4, the first three being red, green and blue; at
        // most 256 are read and a cut-off entry ends the list.
        const int n = std::min<int>(p.u16(2), 256);
        for (int i = 0; i < n && p.has(4 + i * 4, 4); ++i)
            pal.colors << QColor(p.u8(4 + i * 4), p.u8(5 + i * 4), p.u8(6 + i * 4));
        m_objects.putLowestFree(pal);
        break;
    }
    case wmr::CreateRegion: createRegion(p); break;
    case wmr::SelectObject: selectObject(p.u16(0)); break;
    case wmr::DeleteObject: m_objects.remove(p.u16(0)); break;
    case wmr::SelectClipRegion: {
        const QPainterPath* r = region(p.u16(0));
        // A slot that is empty or holds no region still reaches combineClip, as a null path with
        // the same mode.
        if (!r) {
            m_canvas.combineClip(nullptr, 5);
            break;
        }
        const QPainterPath mapped = m_canvas.toPicture(*r);
        m_canvas.combineClip(&mapped, 5);
        break;
    }

    case wmr::ExcludeClipRect: m_canvas.excludeClipRect(rectBackwards(p, 0)); break;
    case wmr::IntersectClipRect: m_canvas.intersectClipRect(rectBackwards(p, 0)); break;
    case wmr::OffsetClipRgn: m_canvas.offsetClip(pointBackwards(p, 0)); break;

    case wmr::MoveTo: m_canvas.moveTo(pointBackwards(p, 0)); break;
    case wmr::LineTo: m_canvas.lineTo(pointBackwards(p, 0)); break;
    case wmr::Rectangle: m_canvas.rectangle(rectBackwards(p, 0)); break;
    case wmr::Ellipse: m_canvas.ellipse(rectBackwards(p, 0)); break;
    // The corner height is at offset 0 and its width at 2, so the rectangle starts at offset 4.
    case wmr::RoundRect: m_canvas.roundRect(rectBackwards(p, 4), QSizeF(p.i16(2), p.i16(0))); break;
    case wmr::Arc:
    case wmr::Pie:
    case wmr::Chord: {
        const auto kind = function == wmr::Arc ? GdiCanvas::ArcKind::Arc
            : function == wmr::Pie             ? GdiCanvas::ArcKind::Pie
                                               : GdiCanvas::ArcKind::Chord;
        // Reversed like the rest: end point at 0, start point at 4, bounding rectangle at 8.
        m_canvas.arc(rectBackwards(p, 8), pointBackwards(p, 4), pointBackwards(p, 0), kind);
        break;
    }
    case wmr::Polygon: m_canvas.polygon(points(p, 2, p.u16(0))); break;
    case wmr::Polyline: m_canvas.polyline(points(p, 2, p.u16(0))); break;
    case wmr::PolyPolygon: {
        // The polygon count is cut to the counts that fit; the points start right after the count
        // array. Example: counts 3 and 4 at offsets 2 and 4 put the first polygon at 6 and the
        // second at 6 + 3 * 4 = 18.
        const int64_t polys = std::min<int64_t>(p.u16(0), std::max<int64_t>(0, (p.size() - 2) / 2));
        int64_t at = 2 + polys * 2;
        QVector<QPolygonF> all;
        for (int64_t i = 0; i < polys; ++i) {
            const int64_t n = p.u16(2 + i * 2);
            all << points(p, at, n);
            // Advancing by the declared count, not the points read, makes later polygons that
            // would lie past the end come out empty.
            at += n * 4;
        }
        m_canvas.polyPolygon(all);
        break;
    }
    // The colour takes the first 4 bytes; y and x follow at 4 and 6.
    case wmr::SetPixel: m_canvas.setPixel(pointBackwards(p, 4), colorRef(p, 0)); break;
    case wmr::FillRegion:
    case wmr::PaintRegion:
    case wmr::FrameRegion:
    case wmr::InvertRegion: regionRecord(function, p); break;
    case wmr::PatBlt: {
        // Raster operation at 0, then height, width, y and x.
        const QRectF dest(QPointF(p.i16(10), p.i16(8)), QSizeF(p.i16(6), p.i16(4)));
        BlitPainter::patBlt(m_canvas, dest, p.u32(0));
        break;
    }
    case wmr::TextOut: textOut(p); break;
    case wmr::ExtTextOut: extTextOut(p); break;
    case wmr::StretchDib:
    case wmr::DibStretchBlt:
    case wmr::DibBitBlt: dibBlit(function, p); break;
    case wmr::SetDibToDev: setDibToDev(p); break;
    case wmr::BitBlt:
    case wmr::StretchBlt: break;  // device-dependent bitmaps of Windows 2: not drawn
    default: break;
    }
}

void WmfPlayer::createPatternBrush(ByteView p)
{
    // A Bitmap16 header, 18 reserved bytes, then the rows of a monochrome pattern.
    LogBrush brush;
    // The brush keeps style 3 even when the bitmap is refused, but then carries no pattern.
    brush.style = 3;
    const int width = p.i16(2), height = p.i16(4), widthBytes = p.i16(6);
    const int bpp = p.u8(9);
    // Only 1-bit patterns of 1 to 64 pixels each way whose rows cover the width and all fit in the
    // record are decoded; pixels start at 32, after the 14-byte header and the 18 reserved bytes.
    if (bpp == 1 && width > 0 && height > 0 && width <= 64 && height <= 64 && widthBytes * 8 >= width
        && p.has(32, int64_t(widthBytes) * height)) {
        QImage img(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is each byte's top bit: x = 10 reads byte 1, shifted right by
                // 5. Set bits become white, clear bits black.
                const bool set = (p.u8(32 + y * widthBytes + x / 8) >> (7 - x % 8)) & 1;
                img.setPixel(x, y, set ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        brush.pattern = img;
        brush.monochrome = true;
    }
    m_objects.putLowestFree(brush);
}

void WmfPlayer::createRegion(ByteView p)
{
    // Header of 10 words (bounding box last), then scans: count, top, bottom, pairs, count.
    Region region;
    region.path.setFillRule(Qt::WindingFill);
    // The scan count is the sixth header word; it is capped at 10000 and scanning stops at the
    // first scan whose head does not fit.
    const int scans = std::min<int>(p.i16(10), 10000);
    int64_t at = 20;
    for (int s = 0; s < scans && p.has(at, 6); ++s) {
        // Each scan holds `count` x values in left/right pairs, each pair one rectangle from top
        // to bottom; the winding fill rule makes overlapping rectangles a union.
        const int count = std::min<int>(p.u16(at), 2000);
        const double top = p.i16(at + 2), bottom = p.i16(at + 4);
        for (int i = 0; i + 1 < count && p.has(at + 6 + i * 2, 4); i += 2)
            region.path.addRect(
                QRectF(QPointF(p.i16(at + 6 + i * 2), top), QPointF(p.i16(at + 8 + i * 2), bottom)).normalized());
        // Head of three words, the x values, then the trailing count word: a scan with count 4
        // takes 6 + 8 + 2 = 16 bytes.
        at += 6 + int64_t(count) * 2 + 2;
    }
    m_objects.putLowestFree(region);
}

void WmfPlayer::selectObject(uint16_t index)
{
    // An empty or unknown slot changes nothing, and a palette has no effect when selected.
    const GdiObject* obj = m_objects.get(index);
    if (!obj)
        return;
    DcState& dc = m_canvas.dc();
    if (const auto* pen = std::get_if<LogPen>(obj))
        dc.pen = *pen;
    else if (const auto* brush = std::get_if<LogBrush>(obj))
        dc.brush = *brush;
    else if (const auto* font = std::get_if<LogFont>(obj))
        dc.font = *font;
    else if (const auto* r = std::get_if<Region>(obj)) {
        const QPainterPath mapped = m_canvas.toPicture(r->path);
        m_canvas.combineClip(&mapped, 5);
    }
}

const QPainterPath* WmfPlayer::region(uint16_t index) const
{
    const GdiObject* obj = m_objects.get(index);
    const auto* r = obj ? std::get_if<Region>(obj) : nullptr;
    return r ? &r->path : nullptr;
}

void WmfPlayer::regionRecord(uint16_t function, ByteView p)
{
    // The region's slot is at offset 0; FillRegion and FrameRegion name a brush slot at offset 2
    // and use the DC's brush when that slot holds none.
    const QPainterPath* r = region(p.u16(0));
    if (!r)
        return;
    const QPainterPath mapped = m_canvas.toPicture(*r);
    DcState& dc = m_canvas.dc();
    LogBrush brush = dc.brush;
    if (function == wmr::FillRegion || function == wmr::FrameRegion) {
        const GdiObject* obj = m_objects.get(p.u16(2));
        if (const auto* b = obj ? std::get_if<LogBrush>(obj) : nullptr)
            brush = *b;
    }
    if (function == wmr::InvertRegion) {
        // Inverting the destination under the region; the mode is set back to SourceOver
        // afterwards.
        m_canvas.painter().setCompositionMode(QPainter::RasterOp_NotDestination);
        m_canvas.fillPicturePath(mapped, Qt::black);
        m_canvas.painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (function == wmr::FrameRegion) {
        // The frame width is the word at offset 6, clamped to 1..1000 logical units and scaled to
        // the picture.
        const double w = std::clamp<double>(p.i16(6), 1, 1000) * m_canvas.logicalScale();
        m_canvas.strokePicturePath(mapped.simplified(), QPen(brush.color, w));
    } else if (!brush.isNull()) {
        m_canvas.fillPicturePath(mapped, GdiStyle::brush(brush, dc, 1));
    }
}

void WmfPlayer::textOut(ByteView p)
{
    // A count of zero or less, or text running past the record, draws nothing.
    const int64_t count = p.i16(0);
    if (count <= 0 || !p.has(2, count))
        return;
    // The string is padded to an even length before y and x: count 5 puts y at 8 and x at 10.
    const int64_t after = 2 + ((count + 1) & ~int64_t(1));
    TextPainter::Run run;
    run.text = AnsiText::decode(p.data() + 2, count, m_canvas.dc().font.charset);
    run.reference = QPointF(p.i16(after + 2), p.i16(after));
    TextPainter::draw(m_canvas, run);
}

void WmfPlayer::extTextOut(ByteView p)
{
    TextPainter::Run run;
    run.reference = QPointF(p.i16(2), p.i16(0));
    const int64_t count = p.i16(4);
    run.options = p.u16(6);
    int64_t at = 8;
    // Options 0x2 and 0x4 (opaque, clipped) bring a rectangle stored left, top, right, bottom, not
    // reversed; the text then starts at 16 instead of 8.
    if ((run.options & 0x6) && p.has(8, 8)) {
        run.rect = QRectF(QPointF(p.i16(8), p.i16(10)), QPointF(p.i16(12), p.i16(14)));
        run.hasRect = true;
        at = 16;
    }
    if (count > 0 && p.has(at, count)) {
        run.text = AnsiText::decode(p.data() + at, count, m_canvas.dc().font.charset);
        // The advances follow the string padded to an even length and are kept only when all of
        // them fit.
        const int64_t dxAt = at + ((count + 1) & ~int64_t(1));
        if (p.has(dxAt, count * 2))
            for (int64_t i = 0; i < count; ++i)
                run.dx << p.i16(dxAt + i * 2);
        // Multi-byte code pages give fewer characters than bytes: their advances do not line up.
        if (run.dx.size() != run.text.size())
            run.dx.clear();
    }
    TextPainter::draw(m_canvas, run);
}

void WmfPlayer::dibBlit(uint16_t function, ByteView p)
{
    QRectF dest, source;
    uint32_t rop = p.u32(0);
    ByteView dib;
    if (function == wmr::StretchDib) {
        // StretchDib: raster operation at 0, a word at 4, source height, width, y, x from 6,
        // destination height, width, y, x from 14, DIB at 22.
        source = QRectF(p.i16(12), p.i16(10), p.i16(8), p.i16(6));
        dest = QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14));
        dib = p.from(22);
    } else if (function == wmr::DibStretchBlt) {
        // A DibStretchBlt without a bitmap is 22 bytes with a reserved word at 4, so its
        // destination lies 2 bytes further than in the bitmap form.
        if (p.size() == 22) {  // no bitmap: a pattern blit
            BlitPainter::patBlt(m_canvas, QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), rop);
            return;
        }
        source = QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4));
        dest = QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12));
        dib = p.from(20);
    } else {
        // A DibBitBlt of 18 bytes carries no bitmap, likewise with its destination shifted by a
        // reserved word.
        if (p.size() == 18) {
            BlitPainter::patBlt(m_canvas, QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)), rop);
            return;
        }
        dest = QRectF(p.i16(14), p.i16(12), p.i16(10), p.i16(8));
        // A plain blit does not stretch: the source takes the destination's width and height.
        source = QRectF(p.i16(6), p.i16(4), p.i16(10), p.i16(8));
        dib = p.from(16);
    }
    const QImage image = DibDecoder::decodePacked(dib, m_canvas.limits());
    // A DIB that cannot be decoded is still drawn as a pattern blit with the same raster
    // operation.
    if (image.isNull()) {
        BlitPainter::patBlt(m_canvas, dest, rop);
        return;
    }
    // The source origin of a bottom-up DIB counts from its last row.
    if (dib.u32(0) >= 40 && dib.i32(8) > 0)
        source.moveTop(image.height() - source.top() - source.height());
    BlitPainter::blit(m_canvas, dest, image, source, rop);
}

void WmfPlayer::setDibToDev(ByteView p)
{
    const QImage image = DibDecoder::decodePacked(p.from(18), m_canvas.limits());
    if (image.isNull())
        return;
    // Parameters: usage, scan count, start scan, source y and x, height, width, destination y and
    // x, then the DIB at 18.
    const double w = p.i16(12), h = p.i16(10);
    QRectF source(p.i16(8), p.i16(6), w, h);
    if (p.from(18).u32(0) >= 40 && p.from(18).i32(8) > 0)
        source.moveTop(image.height() - source.top() - h);
    QTransform t;
    // Width and height count picture pixels: the origin is mapped to the picture, the size added
    // there and the corner mapped back to logical units. Without a mapping to invert nothing is
    // drawn.
    if (!m_canvas.logicalToPicture(t))
        return;
    const QPointF origin(p.i16(16), p.i16(14));
    const QPointF corner = t.inverted().map(t.map(origin) + QPointF(w, h));
    // 0x00CC0020 is the plain source copy.
    BlitPainter::blit(m_canvas, QRectF(origin, corner), image, source, 0x00CC0020);
}

}  // namespace metafile
