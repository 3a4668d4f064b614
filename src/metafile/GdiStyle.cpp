/*
 * Translates GDI pen, brush and mix-mode values into QPainter pens, brushes and composition modes,
 * sized in picture pixels. Each function takes two scales from its caller, picture pixels per
 * logical unit and per device pixel, so thin lines and pattern tiles keep device-pixel sizes while
 * wide geometric pens grow with the picture. The functions keep no state; composition and rasterOp
 * return through out-parameters and reset the mode to SourceOver before choosing.
 */
#include "metafile/GdiStyle.h"

#include <cmath>

namespace metafile {

QPen GdiStyle::pen(const LogPen& lp, double scale, double deviceScale)
{
    if (lp.isNull())
        return QPen(Qt::NoPen);
    // Bits 0xF0000 equal to 0x10000 mark a geometric pen; any other value there is handled as
    // cosmetic.
    const bool geometric = (lp.style & 0x000F0000u) == 0x00010000u;
    double width = lp.width * scale;
    // A pen is never thinner than one picture pixel or three quarters of a device pixel, whichever
    // is larger, and a zero or NaN width lands here too. Example: width 0 with deviceScale 2 gives
    // minimum 1.5, so the pen is 1.5 px wide and counts as thin.
    const double minimum = std::max(1.0, deviceScale * 0.75);
    const bool thin = width < minimum || !std::isfinite(width);
    if (thin)
        width = minimum;
    width = std::min(width, 1e5);
    QPen pen(lp.color, width);
    switch (lp.style & 0x00000F00u) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (lp.style & 0x0000F000u) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    // Thin pens dash in fixed device pixels as GDI does; wide ones scale with the width.
    const double unit = (thin || !geometric) ? std::max(deviceScale, 1.0) / width : 1.0;
    // Qt measures dashes in pen widths, so unit turns device pixels into pen widths: deviceScale 2
    // and width 1.5 give unit 1.33, and an 18-long dash becomes 24 pen widths, 36 picture pixels,
    // 18 device pixels. Entries are floored at 0.01, and non-thin pens get flat caps so caps do
    // not spill into the gaps.
    const auto dashes = [&](std::initializer_list<double> pattern) {
        QVector<qreal> v;
        for (double d : pattern)
            v << std::max(0.01, d * unit);
        pen.setDashPattern(v);
        if (!thin)
            pen.setCapStyle(Qt::FlatCap);
    };
    const bool wide = !thin && geometric;
    // CreatePen's rule: a dashed or dotted pen wider than one device pixel draws solid. Only
    // extended geometric pens keep their dashes at such widths.
    uint32_t style = lp.style & 0xF;
    // Example: a cosmetic dashed pen 3 logical units wide at scale 2 and deviceScale 2 is 3 device
    // pixels wide, so its style falls back to 0 and it draws solid.
    if (!geometric && style >= 1 && style <= 4 && deviceScale > 0 && std::lround(lp.width * scale / deviceScale) > 1)
        style = 0;
    switch (style) {
    case 1: wide ? dashes({3, 1}) : dashes({18, 6}); break;
    case 2: wide ? dashes({1, 1}) : dashes({3, 3}); break;
    case 3: wide ? dashes({3, 1, 1, 1}) : dashes({9, 6, 3, 6}); break;
    case 4: wide ? dashes({3, 1, 1, 1, 1, 1}) : dashes({9, 3, 3, 3, 3, 3}); break;
    // User dashes are logical units: times scale gives picture pixels, divided by width gives pen
    // widths, then clamped to 0.01..1e4.
    case 7: {
        QVector<qreal> v;
        for (double d : lp.userDashes)
            v << std::clamp(d * scale / width, 0.01, 1e4);
        // An odd count repeats its last entry to keep on and off pairs aligned; fewer than 2 or
        // more than 64 entries are dropped and the pen stays solid.
        if (v.size() % 2)
            v << v.back();
        if (v.size() >= 2 && v.size() <= 64)
            pen.setDashPattern(v);
        break;
    }
    case 8: dashes({1, 1}); break;
    default: break;
    }
    pen.setMiterLimit(10);
    return pen;
}

QImage GdiStyle::hatchPattern(uint32_t hatch, QColor line, QColor background)
{
    // Builds an 8x8 tile in the background colour and sets one pixel per step: lines run through
    // row or column 4 or along a diagonal, hatch 4 draws both straight lines, and any other value
    // draws both diagonals.
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(background);
    const QRgb c = line.rgba();
    for (int i = 0; i < 8; ++i) {
        switch (hatch) {
        case 0: img.setPixel(i, 4, c); break;      // horizontal
        case 1: img.setPixel(4, i, c); break;      // vertical
        case 2: img.setPixel(i, i, c); break;      // forward diagonal, like "\"
        case 3: img.setPixel(i, 7 - i, c); break;  // backward diagonal, like "/"
        case 4:
            img.setPixel(i, 4, c);
            img.setPixel(4, i, c);
            break;
        default:
            img.setPixel(i, i, c);
            img.setPixel(i, 7 - i, c);
            break;
        }
    }
    return img;
}

QBrush GdiStyle::brush(const LogBrush& lb, const DcState& dc, double deviceScale)
{
    // The tile is scaled so one tile pixel covers one device pixel; the translation is applied
    // inside that scale, so brushOrg is multiplied by deviceScale as well.
    QTransform patternTransform;
    patternTransform.scale(deviceScale, deviceScale);
    patternTransform.translate(dc.brushOrg.x(), dc.brushOrg.y());
    switch (lb.style) {
    case 1: return QBrush(Qt::NoBrush);
    case 2: {
        // Hatch gaps show the background colour only in background mode 2; otherwise they stay
        // transparent.
        const QColor back = dc.bkMode == 2 ? dc.bkColor : QColor(Qt::transparent);
        QBrush b(hatchPattern(lb.hatch, lb.color, back));
        b.setTransform(patternTransform);
        return b;
    }
    case 3:
    case 5:
    case 6: {
        // A pattern style without an image falls back to a solid brush of the brush colour.
        if (lb.pattern.isNull())
            return QBrush(lb.color);
        QImage pattern = lb.pattern;
        if (lb.monochrome) {
            // A 1-bit pattern paints its dark bits in the text colour, the rest in the background.
            pattern = pattern.convertToFormat(QImage::Format_ARGB32);
            // Threshold at gray 128: a pixel of gray 40 takes the text colour, one of gray 200 the
            // background colour.
            for (int y = 0; y < pattern.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
                for (int x = 0; x < pattern.width(); ++x)
                    line[x] = qGray(line[x]) < 128 ? dc.textColor.rgb() : dc.bkColor.rgb();
            }
        }
        QBrush b(pattern);
        b.setTransform(patternTransform);
        return b;
    }
    default: return QBrush(lb.color);
    }
}

bool GdiStyle::composition(int rop2, QPainter::CompositionMode& mode, std::optional<QColor>& forced)
{
    // forced is written only by the two fixed-colour modes and is left as the caller passed it
    // otherwise.
    mode = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
    case 1: forced = QColor(Qt::black); return true;
    case 16: forced = QColor(Qt::white); return true;
    // false tells the caller to skip the drawing entirely.
    case 11: return false;  // R2_NOP
    case 6: mode = QPainter::RasterOp_NotDestination; return true;
    case 7: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case 9: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case 15: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case 4: mode = QPainter::RasterOp_NotSource; return true;
    case 10: mode = QPainter::RasterOp_NotSourceXorDestination; return true;
    case 3: mode = QPainter::RasterOp_NotSourceAndDestination; return true;
    case 5: mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case 8: mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;  // approximate
    case 12: mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    case 14: mode = QPainter::RasterOp_SourceOrNotDestination; return true;
    case 2: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;  // NOTMERGEPEN
    default: return true;
    }
}

GdiStyle::BlitKind GdiStyle::rasterOp(uint32_t rop, QPainter::CompositionMode& mode, std::optional<QColor>& fill)
{
    mode = QPainter::CompositionMode_SourceOver;
    // Only the bits above the low word select the operation; the low word is not looked at.
    switch (rop >> 16) {
    case 0xCC: return BlitKind::Source;                                                        // SRCCOPY
    case 0xEE: mode = QPainter::RasterOp_SourceOrDestination; return BlitKind::Source;         // SRCPAINT
    case 0x88: mode = QPainter::RasterOp_SourceAndDestination; return BlitKind::Source;        // SRCAND
    case 0x66: mode = QPainter::RasterOp_SourceXorDestination; return BlitKind::Source;        // SRCINVERT
    case 0x44: mode = QPainter::RasterOp_SourceAndNotDestination; return BlitKind::Source;     // SRCERASE
    case 0x33: mode = QPainter::RasterOp_NotSource; return BlitKind::Source;                   // NOTSRCCOPY
    case 0x11: mode = QPainter::RasterOp_NotSourceAndNotDestination; return BlitKind::Source;  // NOTSRCERASE
    case 0xBB: mode = QPainter::RasterOp_NotSourceOrDestination; return BlitKind::Source;      // MERGEPAINT
    case 0xC0: mode = QPainter::RasterOp_SourceAndDestination; return BlitKind::Source;   // MERGECOPY, approximated
    case 0xF0: return BlitKind::Pattern;                                                  // PATCOPY
    case 0x5A: mode = QPainter::RasterOp_SourceXorDestination; return BlitKind::Pattern;  // PATINVERT
    case 0xFB: return BlitKind::Pattern;                                                  // PATPAINT, approximated
    case 0xA0: mode = QPainter::RasterOp_SourceAndDestination; return BlitKind::Pattern;
    case 0xAA: return BlitKind::Skip;  // destination unchanged
    // NotDestination ignores the source, so the black fill only supplies coverage and the
    // destination is inverted.
    case 0x55:
        mode = QPainter::RasterOp_NotDestination;
        fill = QColor(Qt::black);
        return BlitKind::Fill;
    case 0x00: fill = QColor(Qt::black); return BlitKind::Fill;  // BLACKNESS
    case 0xFF: fill = QColor(Qt::white); return BlitKind::Fill;  // WHITENESS
    case 0xE2: return BlitKind::Source;                          // DSPDxax: transparent-style blit, drawn as a copy
    case 0xB8: return BlitKind::Source;                          // PSDPxax
    // Unlisted operations are drawn as a plain source copy.
    default: return BlitKind::Source;
    }
}

}  // namespace metafile
