#pragma once

#include "pictures/PictureFormats.h"

// JPEG XL pictures (bare codestream or container), through libjxl: the first frame, upright
// after the codestream's orientation, with its colour space. libjxl has no reduced decode of a whole frame, so
// a small drawing decodes the whole picture too.
class JpegXlDecoder {
public:
    // Errors: 481 damaged, 7 over the decoding limit.
    // A picture with a black (CMYK) channel is refused with 481.
    static PictureFormats::Decoded decode(const QByteArray& bytes, PictureDecodeHost& host);
    // The natural size from the basic info; invalid when it cannot be read.
    static QSize size(const QByteArray& bytes);
};
