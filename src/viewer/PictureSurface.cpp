/*
 * Implements the picture widget with a virtual bitmap. It keeps the given picture plus a 32-bit
 * copy laid on white, and maps each painted rectangle back to those pixels by nearest neighbour
 * instead of holding a scaled bitmap. drawAtSize checks the size, prepares the white-backed
 * pixels, swaps them in through replace and resizes the widget. paintEvent and Image both work
 * from a Shot snapshot, whose region does the mapping. Images the surface lets go of are handed to
 * the releaser when one is set.
 */
#include "viewer/PictureSurface.h"

#include "viewer/NearestMap.h"

#include "pictures/DrawReady.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>
#include <vector>

namespace {

// A decoded picture comes ready to draw and is shared as it is; only a pasted one can need
// laying on white here.
QImage onWhite(const QImage& picture)
{
    // A picture that drawready reports as ready is returned unchanged.
    if (drawready::isReady(picture))
        return picture;
    // Without alpha, a format conversion alone makes it opaque.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // With alpha, the picture is painted over white. A failed allocation returns a null image,
    // which drawAtSize reports as out of memory.
    QImage out(picture.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

}  // namespace

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent)
{
    // paintEvent draws its whole visible rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PictureSurface::sizeAllowed(int width, int height)
{
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
}

Status PictureSurface::setPicture(const QImage& picture)
{
    if (picture.isNull()) {
        clearPicture();
        return {};
    }
    return drawAtSize(picture, picture.width(), picture.height());
}

void PictureSurface::replace(QImage picture, QImage pixels)
{
    // The old images are taken out before any release, so the members already hold the new ones.
    // Pixels are released before the picture.
    QImage oldPicture = std::exchange(m_picture, std::move(picture));
    QImage oldPixels = std::exchange(m_pixels, std::move(pixels));
    if (m_release) {
        m_release(std::move(oldPixels));
        m_release(std::move(oldPicture));
    }
}

void PictureSurface::clearPicture()
{
    replace(QImage(), QImage());
    update();
}

Status PictureSurface::drawAtSize(const QImage& picture, int width, int height, QSize covers)
{
    if (!sizeAllowed(width, height))
        return VbError::fromNumber(vberr::kInvalidPropertyValue);
    QImage pixels = onWhite(picture);
    // A null result from a non-null picture can only be a failed allocation. A null picture yields
    // null pixels and passes.
    if (!picture.isNull() && pixels.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    replace(picture, std::move(pixels));
    // covers never exceeds the shown size. For example, covers 600x500 at 400x300 becomes 400x300.
    m_covers = covers.isValid() ? covers.boundedTo(QSize(width, height)) : QSize();
    resize(width, height);
    update();
    return {};
}

QImage PictureSurface::Shot::region(const QRect& region) const
{
    // The pixels fill `covers` from the top-left corner; the rest is white.
    const QSize filled = covers.isValid() ? covers : size;
    const int width = filled.width();
    const int height = filled.height();
    const QRect r = region.intersected(QRect(QPoint(0, 0), size));
    if (r.isEmpty())
        return QImage();
    QImage out(r.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    if (pixels.isNull() || filled != size)
        out.fill(Qt::white);
    if (pixels.isNull())
        return out;
    // Only columns inside the filled width read pixels. For example, filled width 300 with a
    // region at x 250, width 100, gives 50 columns; the rest stays white.
    const int columnsFilled = qBound(0, width - r.x(), r.width());
    const int srcW = pixels.width();
    const int srcH = pixels.height();
    // The source column of each output column is worked out once per region and reused on every
    // row.
    std::vector<int> columns(static_cast<size_t>(columnsFilled));
    for (int x = 0; x < columnsFilled; ++x)
        columns[size_t(x)] = nearestSource(r.x() + x, width, srcW);
    int lastRow = -1;
    // Rows beyond the filled height are left white.
    for (int y = 0; y < r.height() && r.y() + y < height; ++y) {
        const int sy = nearestSource(r.y() + y, height, srcH);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        // lastRow starts at -1, so a repeat is only possible from the second row on.
        if (sy == lastRow) {  // rows repeat when zoomed in: copy the one just made
            memcpy(dst, out.constScanLine(y - 1), size_t(columnsFilled) * sizeof(QRgb));
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(pixels.constScanLine(sy));
        for (int x = 0; x < columnsFilled; ++x)
            dst[x] = src[columns[size_t(x)]];
        lastRow = sy;
    }
    return out;
}

Result<QImage> PictureSurface::Shot::image() const
{
    // 4 bytes per pixel. For example, 20000x20000 needs 1.6e9 bytes, more than 1<<30, and is
    // refused as out of memory.
    if (qint64(size.width()) * size.height() * 4 > kMaxImageBytes)
        return VbError::fromNumber(vberr::kOutOfMemory);
    // A zero-sized surface gives a null image as a success, not as an error.
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    QImage image = region(QRect(QPoint(0, 0), size));
    if (image.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    return image;
}

void PictureSurface::paintEvent(QPaintEvent* event)
{
    // Only what is on screen: the parent clips the surface to the picture area.
    const QRect visible = event->rect().intersected(visibleRegion().boundingRect());
    if (visible.isEmpty())
        return;
    QPainter p(this);
    p.drawImage(visible.topLeft(), renderRegion(visible));
}
