#pragma once

#include <QImage>

namespace fixtures {

// A photo-like picture: smooth gradients with fine detail, so no encoder compresses it away and
// a JPEG's blocks and chroma differ everywhere. Header-only, so the benchmarks can make it too.
inline QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = qRgb((x * 255 / w + (noise >> 28)) & 0xff, (y * 255 / h) & 0xff, ((x ^ y) + (noise >> 29)) & 0xff);
        }
    }
    return image;
}

}  // namespace fixtures
