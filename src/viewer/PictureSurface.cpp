#include "viewer/PictureSurface.h"

#include "viewer/NearestMap.h"

#include <QPaintEvent>
#include <QPainter>
#include <vector>

namespace {

QImage onWhite(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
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

void PictureSurface::clearPicture()
{
    m_picture = QImage();
    m_pixels = QImage();
    update();
}

Status PictureSurface::drawAtSize(const QImage& picture, int width, int height)
{
    if (!sizeAllowed(width, height))
        return VbError::fromNumber(vberr::kInvalidPropertyValue);
    QImage pixels = onWhite(picture);
    if (!picture.isNull() && pixels.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    m_picture = picture;
    m_pixels = pixels;
    resize(width, height);
    update();
    return {};
}

QImage PictureSurface::renderRegion(const QRect& region) const
{
    const QRect r = region.intersected(rect());
    if (r.isEmpty())
        return QImage();
    QImage out(r.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    if (m_pixels.isNull()) {
        out.fill(Qt::white);
        return out;
    }
    const int srcW = m_pixels.width();
    const int srcH = m_pixels.height();
    std::vector<int> columns(size_t(r.width()));
    for (int x = 0; x < r.width(); ++x)
        columns[size_t(x)] = nearestSource(r.x() + x, width(), srcW);
    int lastRow = -1;
    for (int y = 0; y < r.height(); ++y) {
        const int sy = nearestSource(r.y() + y, height(), srcH);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (sy == lastRow) {  // rows repeat when zoomed in: copy the one just made
            memcpy(dst, out.constScanLine(y - 1), size_t(r.width()) * sizeof(QRgb));
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(m_pixels.constScanLine(sy));
        for (int x = 0; x < r.width(); ++x)
            dst[x] = src[columns[size_t(x)]];
        lastRow = sy;
    }
    return out;
}

Result<QImage> PictureSurface::Image() const
{
    if (qint64(width()) * height() * 4 > kMaxImageBytes)
        return VbError::fromNumber(vberr::kOutOfMemory);
    if (width() <= 0 || height() <= 0)
        return QImage();
    QImage image = renderRegion(rect());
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
