#pragma once

#include <QByteArray>
#include <QImage>

// Our own reader of BMP files for every variant whose pixels are stored as they are (1, 2, 4,
// 8, 16, 24 and 32 bits, bit fields of any contiguous mask, OS/2 and Windows headers); RLE and
// embedded JPEG/PNG are left to Qt's reader.
class BmpDecoder {
public:
    // Whether `bytes` (a file starting with "BM") is one this reader decodes.
    static bool handles(const QByteArray& bytes);
    // The picture, or a null image when the file is damaged, cut short, larger than
    // `maxPixels`, or holds masks that cannot be decoded.
    static QImage decode(const QByteArray& bytes, qint64 maxPixels);
};
