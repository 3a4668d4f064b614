/*
 * Brings images to the 32-bit layout the pixel helpers index directly, converting only when
 * needed.
 */
#include "platform/PixelAccess.h"

QImage toSurfaceFormat(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

PixelRows::PixelRows(QImage& image) : m_image(image)
{
    // ARGB32 shares RGB32's pixel layout, so it stays as it is.
    if (m_image.format() != QImage::Format_RGB32 && m_image.format() != QImage::Format_ARGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
}
