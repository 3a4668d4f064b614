/*
 * Draws GDI bitmap transfers on a GdiCanvas. GdiStyle::rasterOp turns the raster operation into a
 * composition mode and, for some operations, a fixed fill colour. patBlt fills the destination
 * rectangle, mapped to picture pixels and cut to the picture, with that colour or the DC brush.
 * blit handles operations that read a source: it builds one transform from source-bitmap
 * coordinates straight to picture pixels and draws the image under it; every other operation, or a
 * null image, goes to patBlt.
 */
#include "metafile/BlitPainter.h"

#include "metafile/GdiStyle.h"

#include <cmath>

namespace metafile {

namespace {
// Rejects a transform holding NaN, infinity or any entry beyond 1e12 in magnitude.
bool finite(const QTransform& t)
{
    for (double x : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(x) || std::abs(x) > 1e12)
            return false;
    return true;
}
}  // namespace

void BlitPainter::patBlt(GdiCanvas& canvas, QRectF destLogical, uint32_t rop)
{
    QPainter::CompositionMode mode;
    std::optional<QColor> fill;
    const GdiStyle::BlitKind kind = GdiStyle::rasterOp(rop, mode, fill);
    if (kind == GdiStyle::BlitKind::Skip)
        return;
    QPainterPath rect;
    // Normalizing makes negative extents cover the same area as positive ones.
    rect.addRect(destLogical.normalized());
    const QPainterPath mapped = canvas.cutToPicture(canvas.toPicture(rect));
    if (mapped.isEmpty())
        return;
    canvas.painter().setCompositionMode(mode);
    canvas.painter().setRenderHint(QPainter::Antialiasing, false);
    // Fill operations use the colour the raster operation fixed; the others use the DC brush, and
    // a null brush draws nothing.
    if (kind == GdiStyle::BlitKind::Fill)
        canvas.painter().fillPath(mapped, *fill);
    else if (!canvas.dc().brush.isNull())
        canvas.painter().fillPath(mapped, GdiStyle::brush(canvas.dc().brush, canvas.dc(), canvas.deviceScale()));
    // The painter is shared by later drawing, so the default mode is put back.
    canvas.painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void BlitPainter::blit(GdiCanvas& canvas, QRectF dest, const QImage& image, QRectF source, uint32_t rop,
                       int constantAlpha)
{
    QPainter::CompositionMode mode;
    std::optional<QColor> fill;
    const GdiStyle::BlitKind kind = GdiStyle::rasterOp(rop, mode, fill);
    if (kind != GdiStyle::BlitKind::Source || image.isNull()) {
        patBlt(canvas, dest, rop);
        return;
    }
    QTransform t;
    // A zero extent would divide by zero when toDest is built below, and there is nothing to draw
    // anyway.
    if (!canvas.logicalToPicture(t) || source.width() == 0 || source.height() == 0 || dest.width() == 0
        || dest.height() == 0)
        return;
    // A negative source extent mirrors, like a negative destination one.
    if (source.width() < 0) {
        // For example, source x 10 with width -4 becomes x 6 with width 4, and the destination is
        // flipped the same way, so the mirroring moves onto dest.
        source = QRectF(source.right(), source.top(), -source.width(), source.height());
        dest = QRectF(dest.right(), dest.top(), -dest.width(), dest.height());
    }
    if (source.height() < 0) {
        source = QRectF(source.left(), source.bottom(), source.width(), -source.height());
        dest = QRectF(dest.left(), dest.bottom(), dest.width(), -dest.height());
    }
    // Source coordinates to picture pixels, through the destination's corners.
    const QPointF p0 = t.map(dest.topLeft());
    // px and py are the picture-pixel vectors along the destination's top and left edges.
    const QPointF px = t.map(QPointF(dest.right(), dest.top())) - p0;
    const QPointF py = t.map(QPointF(dest.left(), dest.bottom())) - p0;
    // Moves the source corner to the origin, then scales each source unit onto px and py. For
    // example, a 100-wide source over a destination 200 pixels wide gives m11 = 2.
    const QTransform toDest = QTransform::fromTranslate(-source.left(), -source.top())
        * QTransform(px.x() / source.width(), px.y() / source.width(), py.x() / source.height(),
                     py.y() / source.height(), p0.x(), p0.y());
    if (!finite(toDest) || !toDest.isInvertible())
        return;
    const QRectF onPicture = toDest.mapRect(source);
    if (!onPicture.intersects(QRectF(QPointF(0, 0), QSizeF(canvas.pictureSize()))))
        return;
    // Only the part of the source inside the image is read. The same rectangle serves as target
    // because toDest already works in source coordinates.
    const QRectF clamped = source.intersected(QRectF(image.rect()));
    if (clamped.isEmpty())
        return;
    canvas.painter().save();
    canvas.painter().setTransform(toDest);
    canvas.painter().setCompositionMode(mode);
    canvas.painter().setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A negative value means no constant alpha. Otherwise it is clamped to 0..255, so 128 gives an
    // opacity of about 0.502.
    if (constantAlpha >= 0)
        canvas.painter().setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    canvas.painter().drawImage(clamped, image, clamped);
    canvas.painter().restore();
}

}  // namespace metafile
