#include "pictures/DrawReady.h"

#include "pictures/DecodeWork.h"

#include <new>

namespace drawready {

namespace {
// Rows between two looks at whether the decode is still wanted.
constexpr int kRowsPerCheck = 64;

// c * a / 255 + (255 - a), rounded: the channel over white.
inline uint overWhite(uint channel, uint alpha)
{
    const uint t = channel * alpha + 128;
    return ((t + (t >> 8)) >> 8) + (255 - alpha);
}

// A premultiplied channel already holds c * a / 255.
inline QRgb premultipliedOverWhite(QRgb p)
{
    const uint white = 255 - qAlpha(p);
    return qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
}

inline QRgb straightOverWhite(QRgb p)
{
    const uint a = qAlpha(p);
    if (a == 255)
        return p;
    return qRgb(overWhite(qRed(p), a), overWhite(qGreen(p), a), overWhite(qBlue(p), a));
}
}  // namespace

bool isReady(const QImage& picture)
{
    return picture.isNull() || picture.format() == QImage::Format_RGB32;
}

Status layOnWhite(QImage& picture)
{
    if (isReady(picture))
        return {};
    try {
        if (!picture.hasAlphaChannel()) {
            picture.convertTo(QImage::Format_RGB32);
            return picture.isNull() ? Status(VbError::fromNumber(vberr::kOutOfMemory)) : Status();
        }
        if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
            picture.convertTo(QImage::Format_ARGB32);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        if (y % kRowsPerCheck == 0 && decodeCancelled())
            return decodeCancelledError();
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (!row)
            return VbError::fromNumber(vberr::kOutOfMemory);
        for (int x = 0; x < width; ++x)
            row[x] = premultiplied ? premultipliedOverWhite(row[x]) : straightOverWhite(row[x]);
    }
    // The same bytes, now opaque: the format changes, the pixels stay where they are.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return {};
}

}  // namespace drawready
