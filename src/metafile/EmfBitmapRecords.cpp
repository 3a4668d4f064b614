/*
 * Turns the bitmap-carrying EMF records and gradient fills into drawing on a GdiCanvas. Each
 * record arrives as a ByteView with offsets counted from the record's start. Bitmap records cut
 * out their header and pixel ranges, decode them with DibDecoder under the canvas limits, and pass
 * the image, destination and source rectangle to BlitPainter. Records with no bitmap fall back to
 * a pattern blit with their raster op. Gradient fills map logical points through the canvas's
 * logical-to-picture transform and fill paths in picture pixels.
 */
#include "metafile/EmfBitmapRecords.h"

#include "metafile/BlitPainter.h"
#include "metafile/DibDecoder.h"

#include <QLinearGradient>
#include <uemf.h>

namespace metafile {

// All five blit types are read through one layout: destination rectangle at 24, raster op at 40,
// source origin at 44, bitmap header and bits located by the fields at 84..96, and, for stretching
// types, the source size at 100.
void EmfBitmapRecords::bitBlt(GdiCanvas& canvas, ByteView r, uint32_t type)
{
    const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    const uint32_t rop = r.u32(40);
    // BITBLT and MASKBLT copy at the destination's own size; the other types take a separate
    // source extent from 100 and 104.
    const bool stretch = type != U_EMR_BITBLT && type != U_EMR_MASKBLT;
    const double srcX = r.i32(44), srcY = r.i32(48);
    const uint32_t cbBmi = r.u32(88);
    // With no bitmap header the record paints with the pattern only, so the raster op alone
    // decides the result.
    if (cbBmi == 0) {
        BlitPainter::patBlt(canvas, dest, rop);
        return;
    }
    const ByteView bmi = r.sub(r.u32(84), cbBmi);
    const ByteView bits = r.sub(r.u32(92), r.u32(96));
    DibDecoder::Options options;
    // Alpha is kept only for ALPHABLEND with bit 0 of the byte at 43 set; every other case uses
    // the decoder's default options.
    options.keepAlpha = type == U_EMR_ALPHABLEND && (r.u8(43) & 1);
    QImage image = DibDecoder::decode(bmi, bits, canvas.limits(), options);
    if (image.isNull())
        return;
    const QSizeF srcSize = stretch ? QSizeF(r.i32(100), r.i32(104)) : dest.size();
    const QRectF source(QPointF(srcX, srcY), srcSize);
    if (type == U_EMR_ALPHABLEND) {
        // The fixed raster op 0x00CC0020 replaces the record's own, and the byte at 42 is passed
        // as the last argument.
        BlitPainter::blit(canvas, dest, image, source, 0x00CC0020, r.u8(42));
    } else if (type == U_EMR_TRANSPARENTBLT) {
        // For TRANSPARENTBLT the bytes at 40..42, read above as the raster op, hold the colour
        // key. Every pixel whose RGB equals it, ignoring alpha, is set to zero before the copy.
        const QRgb key = qRgb(r.u8(40), r.u8(41), r.u8(42));
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
        BlitPainter::blit(canvas, dest, image, source, 0x00CC0020);
    } else {
        // MASKBLT draws its source with the fixed raster op and applies no mask; the other types
        // use the record's own op.
        BlitPainter::blit(canvas, dest, image, source, type == U_EMR_MASKBLT ? 0x00CC0020 : rop);
    }
}

// Reads destination origin at 24, destination extent at 72, source origin at 32 and source extent
// at 40, with the header and bits located by the fields at 48..60.
void EmfBitmapRecords::stretchDiBits(GdiCanvas& canvas, ByteView r)
{
    const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    const uint32_t rop = r.u32(68);
    const ByteView bmi = r.sub(r.u32(48), r.u32(52));
    // A zero header size means a pattern-only operation, handled as in bitBlt.
    if (r.u32(52) == 0) {
        BlitPainter::patBlt(canvas, dest, rop);
        return;
    }
    const QImage image = DibDecoder::decode(bmi, r.sub(r.u32(56), r.u32(60)), canvas.limits());
    if (image.isNull())
        return;
    // For a bottom-up DIB the source origin counts from its last row.
    const double cy = r.i32(44);
    double sy = r.i32(36);
    // A bottom-up DIB has a header of at least 40 bytes and a positive height at offset 8.
    // Example: for an image of 100 rows with sy 10 and cy 20, sy becomes 100 - 10 - 20 = 70.
    if (bmi.u32(0) >= 40 && bmi.i32(8) > 0)
        sy = image.height() - sy - cy;
    BlitPainter::blit(canvas, dest, image, QRectF(r.i32(32), sy, r.i32(40), cy), rop);
}

// Copies a DIB one source pixel per device pixel at the logical origin read from 24 and 28, always
// with the fixed raster op.
void EmfBitmapRecords::setDiBitsToDevice(GdiCanvas& canvas, ByteView r)
{
    const ByteView bmi = r.sub(r.u32(48), r.u32(52));
    const QImage image = DibDecoder::decode(bmi, r.sub(r.u32(56), r.u32(60)), canvas.limits());
    if (image.isNull())
        return;
    const double cx = r.i32(40), cy = r.i32(44);
    double sy = r.i32(36);
    if (bmi.u32(0) >= 40 && bmi.i32(8) > 0)
        sy = image.height() - sy - cy;
    // The extent is in device pixels: find the logical rectangle that covers it.
    QTransform t;
    if (!canvas.logicalToPicture(t))
        return;
    const QPointF origin(r.i32(24), r.i32(28));
    // Example: with deviceScale 2 and an extent of 50 by 30, the corner lies 100 by 60 picture
    // pixels from the mapped origin and is then mapped back to logical units.
    const QPointF corner = t.inverted().map(t.map(origin) + QPointF(cx, cy) * canvas.deviceScale());
    BlitPainter::blit(canvas, QRectF(origin, corner), image, QRectF(r.i32(32), sy, cx, cy), 0x00CC0020);
}

// Vertices start at 36 and take 16 bytes each: x, y, then 16-bit red, green and blue whose high
// bytes become the colour, so 0xFF00 gives 255. Mesh entries follow the vertices.
void EmfBitmapRecords::gradientFill(GdiCanvas& canvas, ByteView r)
{
    // Both counts are capped at 100000 so that offsets computed from them stay small.
    const int64_t nVer = std::min<int64_t>(r.u32(24), 100000);
    const int64_t nTri = std::min<int64_t>(r.u32(28), 100000);
    const uint32_t mode = r.u32(32);
    const int64_t meshAt = 36 + nVer * 16;
    // Returns false for an index past the vertex count or beyond the record's bytes; the mesh
    // entry that uses it is then skipped.
    const auto vertex = [&](uint32_t i, QPointF& p, QColor& c) {
        if (i >= nVer || !r.has(36 + int64_t(i) * 16, 16))
            return false;
        const int64_t o = 36 + int64_t(i) * 16;
        p = QPointF(r.i32(o), r.i32(o + 4));
        c = QColor(r.u16(o + 8) >> 8, r.u16(o + 10) >> 8, r.u16(o + 12) >> 8);
        return true;
    };
    QTransform t;
    if (!canvas.logicalToPicture(t))
        return;
    // Mode 2 entries are triangles of three 32-bit indices (12 bytes); every other mode reads
    // rectangles of two indices (8 bytes).
    const int64_t meshSize = mode == 2 ? 12 : 8;
    // The loop stops at the first mesh entry not wholly inside the record.
    for (int64_t m = 0; m < nTri && r.has(meshAt + m * meshSize, meshSize); ++m) {
        const int64_t o = meshAt + m * meshSize;
        QPointF p[3];
        QColor c[3];
        if (mode == 2) {
            if (!vertex(r.u32(o), p[0], c[0]) || !vertex(r.u32(o + 4), p[1], c[1]) || !vertex(r.u32(o + 8), p[2], c[2]))
                continue;
            QPainterPath tri;
            tri.addPolygon(QPolygonF({p[0], p[1], p[2]}));
            tri.closeSubpath();
            // Triangles are filled flat with the integer mean of their three vertex colours; for
            // example reds of 255, 0 and 0 give 85.
            const QColor avg((c[0].red() + c[1].red() + c[2].red()) / 3,
                             (c[0].green() + c[1].green() + c[2].green()) / 3,
                             (c[0].blue() + c[1].blue() + c[2].blue()) / 3);
            canvas.fillPicturePath(t.map(tri), avg);
        } else {
            if (!vertex(r.u32(o), p[0], c[0]) || !vertex(r.u32(o + 4), p[1], c[1]))
                continue;
            const QRectF rect = QRectF(p[0], p[1]).normalized();
            const QPointF a = t.map(p[0]);
            // Mode 0 runs the gradient horizontally along the first corner's row; any other
            // rectangle mode runs it vertically down its column. Both ends are mapped to picture
            // space so the gradient follows the same transform as the filled rectangle.
            const QPointF b = t.map(mode == 0 ? QPointF(p[1].x(), p[0].y()) : QPointF(p[0].x(), p[1].y()));
            QLinearGradient g(a, b);
            g.setColorAt(0, c[0]);
            g.setColorAt(1, c[1]);
            QPainterPath path;
            path.addRect(rect);
            canvas.fillPicturePath(t.map(path), g);
        }
    }
}

}  // namespace metafile
