/*
 * Works out where a picture lands on a page from the margins and the full, proportion and center
 * switches, then composes that page as a white image. compute sets target, sourcePart and enlarged
 * in whole pixels, rounding half to even, with each scale held as a float. composePage then draws
 * from an enlarged copy, from an area-averaged shrink, or by letting the painter scale directly.
 */
#include "print/PageLayout.h"

#include "platform/Units.h"

#include <QPainter>
#include <algorithm>

using units::roundHalfEven;

namespace pagelayout {
int32_t CenterOffset(double inner, double outer)
{
    // With inner 3 and outer 8, (8 - 3) / 2 = 2.5, which rounds half-even to 2.
    return roundHalfEven((outer - inner) / 2);
}
}  // namespace pagelayout

namespace {
// A scale is worked out in double precision and held as a single-precision number.
float scaleOf(double numerator, double denominator)
{
    // The quotient is rounded to float, so later products carry single-precision error, for
    // example 400 / 300 becomes 1.3333334.
    return float(numerator / denominator);
}

int32_t times(double length, float scale)
{
    return roundHalfEven(length * double(scale));
}

// Keeps sizes that absurd margins would produce within what a page can show.
int32_t held(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, -1'000'000, 1'000'000));
}
}  // namespace

PageLayout PageLayout::compute(const PrintSettings& settings, QSize page, QSize picture)
{
    PageLayout layout;
    layout.page = page;
    // An 800-pixel page with left and right margins of 50 and 60 leaves aw = 690.
    const int32_t aw = held(int64_t(page.width()) - settings.MarginLeft - settings.MarginRight);
    const int32_t ah = held(int64_t(page.height()) - settings.MarginTop - settings.MarginBottom);
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0)
        return layout;  // nothing to draw: the page stays white

    const bool full = settings.LayoutFull != 0;
    const bool proportion = settings.LayoutProportion != 0;
    int32_t f = 0;
    int32_t g = 0;
    layout.sourcePart = picture;
    // With both switches set, the picture is fitted to the width first and then to the height if
    // it overflows. For aw 600, ah 400 and a 300×300 picture: s = 2 gives g = 600 > 400, so s =
    // 400/300 and f = g = 400.
    if (full && proportion) {
        float s = scaleOf(aw, w);
        f = aw;
        g = times(h, s);
        if (g > ah) {
            s = scaleOf(ah, h);
            g = times(h, s);
            f = times(w, s);
        }
    } else if (full) {
        f = aw;
        g = ah;
    } else if (proportion) {
        if (w > aw) {
            const float s = scaleOf(aw, w);
            g = times(h, s);
            f = times(w, s);
        } else {
            f = int32_t(w);
            g = int32_t(h);
        }
        if (g > ah) {
            const float s = scaleOf(ah, h);
            g = times(h, s);
            f = times(w, s);
        }
    } else {
        f = std::min<int32_t>(int32_t(w), aw);
        g = std::min<int32_t>(int32_t(h), ah);
        layout.sourcePart = QSize(f, g);
    }

    int32_t x = settings.MarginLeft;
    int32_t y = settings.MarginTop;
    // Centring adds half the spare room, rounded half-even, to each margin.
    if (settings.LayoutCenter) {
        x = held(int64_t(settings.MarginLeft) + roundHalfEven((double(aw) - f) / 2));
        y = held(int64_t(settings.MarginTop) + roundHalfEven((double(ah) - g) / 2));
    }
    layout.target = QRect(x, y, f, g);

    // In full layout, a side under 100 makes the picture scaled first so that its width, and then
    // its height if still short, becomes 200. A 50×20 picture: s = 4 gives 200×80, and 80 < 100,
    // so s = 10 gives 500×200.
    if (full && (w < 100 || h < 100)) {
        int32_t tw = 0;
        int32_t th = 0;
        if (w < 100) {
            const float s = scaleOf(200, w);
            tw = times(w, s);
            th = times(h, s);
        }
        if (th < 100) {
            const float s = scaleOf(200, h);
            tw = times(w, s);
            th = times(h, s);
        }
        layout.enlarged = QSize(tw, th);
    }
    // Rounding can leave a zero side, and then nothing is drawn.
    layout.drawn = f > 0 && g > 0;
    return layout;
}

QImage composePage(const QImage& picture, const PageLayout& layout)
{
    // expandedTo keeps the page at least 1×1 when the page size is empty.
    QImage page(layout.page.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page.fill(Qt::white);
    if (!layout.drawn || picture.isNull())
        return page;

    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!layout.enlarged.isEmpty()) {
        // A small picture is first blown up, so the page is drawn from the larger copy.
        const QImage big = picture.scaled(layout.enlarged, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QRectF(layout.target), big, QRectF(big.rect()));
    } else if (layout.target.size().boundedTo(layout.sourcePart) == layout.target.size()
               && QRect(QPoint(0, 0), layout.page).contains(layout.target)) {
        // Shrinking: an area-averaging reduction first, so a large photo does not alias.
        const QImage part =
            layout.sourcePart == picture.size() ? picture : picture.copy(QRect(QPoint(0, 0), layout.sourcePart));
        painter.drawImage(layout.target.topLeft(),
                          part.scaled(layout.target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        // In the remaining case, the target is larger than the source part or reaches off the
        // page. The painter then scales the part straight from the picture.
        painter.drawImage(QRectF(layout.target), picture, QRectF(QPointF(0, 0), QSizeF(layout.sourcePart)));
    }
    return page;
}
