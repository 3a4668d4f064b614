/*
 * Draws one GDI text run through the canvas's logical-to-picture transform. It derives the font's
 * pixel em from the logical height, a horizontal stretch from the logical width, and advances for
 * each unit. It then places the text by the alignment flags and escapement on a painter that is
 * translated, rotated and scaled for the run, then restored. With the current-position flag, the
 * run starts from the current position and moves it forward.
 */
#include "metafile/TextPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

namespace metafile {

namespace {
constexpr uint32_t kOpaque = 0x0002, kClipped = 0x0004, kGlyphIndex = 0x0010;

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QFont makeFont(const LogFont& lf, double emPixels)
{
    QFont font(lf.face.isEmpty() ? QStringLiteral("Liberation Sans") : lf.face);
    font.setPixelSize(std::max(1, int(std::lround(emPixels))));
    font.setWeight(QFont::Weight(std::clamp(lf.weight == 0 ? 400 : lf.weight, 100, 900)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    if (lf.charset == 2)  // SYMBOL_CHARSET
        font.setStyleHint(QFont::AnyStyle, QFont::PreferDefault);
    return font;
}
}  // namespace

void TextPainter::draw(GdiCanvas& canvas, const Run& run)
{
    QTransform t;
    if (!canvas.logicalToPicture(t))
        return;
    DcState& dc = canvas.dc();
    QPainter& painter = canvas.painter();
    const LogFont& lf = dc.font;

    const QPointF origin = t.map(QPointF(0, 0));
    const double scaleX = length(t.map(QPointF(1, 0)) - origin);
    const double scaleY = length(t.map(QPointF(0, 1)) - origin);
    // The scale is the length of the transformed y unit, so a rotated or flipped mapping still
    // gives a positive height.
    double heightPx = std::abs(lf.height) * scaleY;
    if (lf.height == 0)
        heightPx = 16 * canvas.deviceScale();
    const QSize picture = canvas.pictureSize();
    if (!std::isfinite(heightPx) || heightPx < 0.3 || heightPx > 4.0 * (picture.width() + picture.height()))
        return;

    // Opaque rectangle first: it is painted even when there is no text.
    const bool useCp = dc.textAlign & 1;
    const QPointF refLogical = useCp ? dc.currentPosition : run.reference;
    if (run.hasRect && (run.options & kOpaque)) {
        QPainterPath r;
        r.addRect(run.rect.normalized());
        canvas.fillPicturePath(canvas.toPicture(r), dc.bkColor);
    }
    if (run.text.isEmpty() || (run.options & kGlyphIndex))
        return;

    // A positive height is the cell (ascent plus descent); a negative one the em.
    double em = heightPx;
    if (lf.height > 0) {
        // If the probe is 20 pixels and its ascent plus descent is 23, em is 20 * 20 / 23, about
        // 17.4. Heights under 8 pixels are measured at 8.
        const QFontMetricsF probe(makeFont(lf, std::max(heightPx, 8.0)));
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0)
            em = heightPx * std::max(heightPx, 8.0) / cell;
    }
    // The font's em is set in whole pixels; the drawing is scaled for the fraction left over.
    const QFont font = makeFont(lf, em);
    // An em of 17.4 gives a 17-pixel font and a fontScale of about 1.02.
    const double fontScale = em / std::max(1, font.pixelSize());
    const QFontMetricsF fm(font);

    double hScale = (scaleY > 0 ? scaleX / scaleY : 1);
    if (lf.width != 0 && fm.averageCharWidth() > 0)
        hScale = std::abs(lf.width) * scaleX / (fm.averageCharWidth() * fontScale);
    if (!std::isfinite(hScale) || hScale <= 0.01 || hScale > 100)
        hScale = 1;

    // Advances in the text's own frame, before the font scale.
    const double unitScale = fontScale * hScale;
    QVector<double> advances;
    double width = 0;
    const bool pairs = run.options & 0x2000;  // ETO_PDY: dx, dy pairs
    const int step = pairs ? 2 : 1;
    if (!run.dx.isEmpty()) {
        for (int i = 0; i < run.text.size(); ++i) {
            // Advances are divided by unitScale because the painter is scaled by it below, so they
            // come out as picture pixels. With dx, dy pairs, only every other value is read.
            const double d = run.dx.value(i * step) * scaleX / unitScale;
            advances << (std::isfinite(d) ? d : 0);
            width += advances.back();
        }
    } else {
        width = fm.horizontalAdvance(run.text) + dc.textCharExtra * scaleX / unitScale * run.text.size();
    }

    double angle = lf.escapement / 10.0;
    // A rotated or skewed mapping turns the baseline as well, so its angle is subtracted from the
    // escapement, which is in tenths of a degree.
    if (std::abs(t.m12()) > 1e-9 || std::abs(t.m21()) > 1e-9) {
        const QPointF base = t.map(QPointF(1, 0)) - origin;
        angle -= std::atan2(base.y(), base.x()) * 180.0 / M_PI;
    }

    const uint32_t align = dc.textAlign;
    double x = 0, baseline = 0;
    // With both bits of 6 set, the run is centred on the reference. Bit 2 alone makes the run end
    // there.
    if ((align & 6) == 6)
        x = -width / 2;
    else if (align & 2)
        x = -width;
    // Both bits of 24 put the baseline on the reference, bit 8 alone puts the bottom of the
    // descent there, and neither puts the top of the ascent there.
    if ((align & 24) == 24)
        baseline = 0;
    else if (align & 8)
        baseline = -fm.descent();
    else
        baseline = fm.ascent();

    const QPointF p = t.map(refLogical);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > 1e7 || std::abs(p.y()) > 1e7)
        return;

    painter.save();
    if (run.hasRect && (run.options & kClipped)) {
        QPainterPath r;
        r.addRect(run.rect.normalized());
        painter.setClipPath(canvas.toPicture(r), dc.clip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    painter.translate(p);
    painter.rotate(-angle);
    painter.scale(unitScale, fontScale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    if (dc.bkMode == 2)
        painter.fillRect(QRectF(x, baseline - fm.ascent(), width, fm.ascent() + fm.descent()), dc.bkColor);
    painter.setPen(dc.textColor);
    if (advances.isEmpty()) {
        painter.drawText(QPointF(x, baseline), run.text);
    } else {
        // Inkscape puts a cluster's whole advance on its first unit: draw each cluster shaped.
        double pen = x;
        int i = 0;
        // A run of many glyphs asks the time limit as it goes: the players ask only between records.
        while (i < run.text.size() && !canvas.outOfTime()) {
            int j = i + 1;
            double advance = advances[i];
            // Zero advances, low surrogates and non-spacing marks join the unit before them. A
            // shaped cluster is then drawn in one call and moved past by the sum of its advances.
            while (j < run.text.size()
                   && (advances[j] == 0 || run.text[j].isLowSurrogate()
                       || run.text[j].category() == QChar::Mark_NonSpacing)) {
                advance += advances[j];
                ++j;
            }
            painter.drawText(QPointF(pen, baseline), run.text.mid(i, j - i));
            pen += advance;
            i = j;
        }
    }
    painter.restore();
    canvas.applyClip();

    if (useCp) {
        // width is in the scaled frame: multiplying by unitScale gives pixels, and dividing by
        // scaleX gives logical units.
        const double advanceLogical = scaleX > 0 ? width * unitScale / scaleX : 0;
        dc.currentPosition = refLogical + QPointF(std::isfinite(advanceLogical) ? advanceLogical : 0, 0);
    }
}

}  // namespace metafile
