#pragma once

#include "platform/Colors.h"

#include <QImage>

// GetPixel / SetPixel on a picture box's pixels (PictureBox::hDC()). Surfaces keep their pixels
// as QImage::Format_RGB32, for which both are a bounds check and one scanline access.

// The pixel's colour, or kInvalidColor outside the bitmap (or on a null image).
inline VbColor GetPixel(const QImage& dc, int x, int y)
{
    if (x < 0 || y < 0 || x >= dc.width() || y >= dc.height())
        return kInvalidColor;
    if (dc.format() == QImage::Format_RGB32 || dc.format() == QImage::Format_ARGB32)
        return fromQRgb(reinterpret_cast<const QRgb*>(dc.constScanLine(y))[x]);
    return fromQRgb(dc.pixel(x, y));
}

// Sets one pixel and returns the colour set; outside the bitmap or with kInvalidColor nothing
// changes and kInvalidColor is returned.
inline VbColor SetPixel(QImage& dc, int x, int y, VbColor color)
{
    if (color == kInvalidColor || (color & 0xff000000) || x < 0 || y < 0 || x >= dc.width() || y >= dc.height())
        return kInvalidColor;
    if (dc.format() == QImage::Format_RGB32 || dc.format() == QImage::Format_ARGB32)
        reinterpret_cast<QRgb*>(dc.scanLine(y))[x] = toQRgb(color);
    else
        dc.setPixel(x, y, toQRgb(color));
    return color;
}

// Row access for tight per-pixel loops: the image is converted to Format_RGB32 once.
class PixelRows {
public:
    explicit PixelRows(QImage& image);
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(m_image.scanLine(y)); }
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(m_image.constScanLine(y)); }

private:
    QImage& m_image;
};

// The surface format every box draws in: opaque 32-bit.
QImage toSurfaceFormat(const QImage& image);
