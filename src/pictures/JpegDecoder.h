#pragma once

#include "pictures/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class DecodeBudget;

// Decodes a JPEG through libjpeg-turbo in one pass, straight into 32-bit pixels: header, size
// check, reservation, then the one decode, which also tells a cut or damaged file by libjpeg's
// warnings. Reduced decodes come from the DCT scaling at 1/2, 1/4 or 1/8; a top-left part of a
// picture stored upright is decoded only as far as it reaches. The picture comes upright (EXIF
// orientation), in sRGB through its embedded ICC profile of any kind; CMYK and YCCK included,
// read through the press profile when they carry none.
class JpegDecoder {
public:
    struct Request {
        // Reduced: the decode covers wanted(natural size, upright) in both directions.
        std::function<QSize(QSize)> wanted;
        // Valid: at most this top-left part of the upright picture is wanted.
        QSize topLeft;
        // More bytes than this (0: the decoding limit alone) is error 7.
        qint64 byteLimit = 0;
        // Where the decode waits for its memory, when given.
        DecodeBudget* budget = nullptr;
    };

    // The picture, and in *natural the whole picture's upright size. Errors: 481 not a JPEG,
    // damaged or cut short; 7 when the decoded picture, with the coefficients libjpeg keeps of a
    // whole progressive picture, passes the decoding limit (or the request's), or memory runs out.
    static Result<QImage> decode(const QByteArray& bytes, const Request& request, QSize* natural = nullptr);
};
