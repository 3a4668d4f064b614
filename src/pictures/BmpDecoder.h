#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Our own reader of BMP files for every variant whose pixels are stored as they are (1, 2, 4,
// 8, 16, 24 and 32 bits, bit fields of any contiguous mask, OS/2 and Windows headers) or run-length
// encoded (RLE4, RLE8); embedded JPEG/PNG are left to Qt's reader. The pixels an RLE file skips
// (delta, early end of line or of bitmap) come out transparent; an RLE file whose data ends
// before its end-of-bitmap mark and its last row is cut, and refused as other cut files are.
class BmpDecoder {
public:
    // Whether `bytes` (a file starting with "BM") is one this reader decodes.
    static bool handles(const QByteArray& bytes);
    // The size its header claims, whatever the rest of the file holds; invalid for a header that
    // cannot be read.
    static QSize headerSize(const QByteArray& bytes);
    // The same, to check and reserve before anything of that size exists; invalid too when the
    // file is too short for the rows it says it stores (a file lying about its size is damaged,
    // not too big).
    static QSize size(const QByteArray& bytes);
    // The picture, or a null image when the file is damaged, cut short, larger than
    // `maxPixels`, or holds masks that cannot be decoded.
    static QImage decode(const QByteArray& bytes, qint64 maxPixels);
};
