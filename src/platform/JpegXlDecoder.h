#pragma once

#include "platform/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class DecodeBudget;

// JPEG XL pictures (bare codestream or container), through libjxl: the first frame, upright
// after the codestream's orientation, in sRGB. libjxl has no reduced decode of a whole frame, so
// a small drawing decodes the whole picture too.
class JpegXlDecoder {
public:
    static bool handles(const QByteArray& bytes);
    // `natural` receives the size of the result. Errors: 481 damaged, 7 over the decoding limit.
    static Result<QImage> decode(const QByteArray& bytes, QSize* natural, DecodeBudget* budget);
};
