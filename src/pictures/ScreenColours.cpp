/*
 * Holds the screen's colour output behind a mutex, so the window's thread can replace it while
 * workers read it; forScreen() converts sRGB pictures to it.
 */
#include "pictures/ScreenColours.h"

#include <new>

void ScreenColours::set(const ColourOutput& output)
{
    QMutexLocker lock(&m_mutex);
    m_output = output;
}

ColourOutput ScreenColours::output() const
{
    QMutexLocker lock(&m_mutex);
    return m_output;
}

bool ScreenColours::isSrgb() const
{
    QMutexLocker lock(&m_mutex);
    return m_output.isSrgb();
}

QImage ScreenColours::forScreen(const QImage& srgb) const
{
    // One copy is taken under the lock, so the conversion runs unlocked and sees a single output
    // throughout.
    const ColourOutput out = output();
    if (out.isSrgb() || srgb.isNull())
        return srgb;
    const ColourConversion conversion =
        ColourConversion::of(ColourSource::profile(colour::srgbProfile()), ColourPixels::Rgb32, out);
    if (!conversion)
        return srgb;
    try {
        const QImage::Format format = srgb.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QImage copy = srgb.format() == format ? srgb.copy() : srgb.convertToFormat(format);
        conversion.apply(copy);
        return copy;
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}
