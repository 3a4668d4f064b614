#pragma once

#include "pictures/DecodeBudget.h"
#include "pictures/VbError.h"

#include <QByteArray>
#include <QImage>

// Our own reader of PNG files through libpng, in one pass straight into 32-bit pixels: every
// bit depth and colour type, palettes and single colours made transparent (matched at the
// file's own depth, 16 bits included), interlaced files, and the colour chunks (sRGB, iCCP,
// gAMA with cHRM) taken to sRGB through Little CMS. An animated PNG gives its default picture.
class PngDecoder {
public:
    // The picture in sRGB, ARGB32 when the file has transparency, RGB32 otherwise. Error 7 when
    // its declared size passes the decoding limit or `byteLimit` (when positive), before the
    // pixels are allocated; 481 when the file is damaged or cut short anywhere up to its end
    // chunk. Waits in `budget` (when there is one) for the memory of the decode.
    static Result<QImage> decode(const QByteArray& bytes, DecodeBudget* budget, qint64 byteLimit = 0);
};
