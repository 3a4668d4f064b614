#pragma once

#include "pictures/PictureFormats.h"

// AVIF pictures, through libavif: the primary image, or the first frame of an animation, cropped
// to its clean aperture, turned and mirrored as its clap/irot/imir properties say, with its colour space.
// AV1 has no reduced decode, so a small drawing decodes the whole picture too.
class AvifDecoder {
public:
    // Errors: 481 damaged, 7 over the decoding limit.
    static PictureFormats::Decoded decode(const QByteArray& bytes, PictureDecodeHost& host);
    // The natural size from the header; invalid when it cannot be read.
    static QSize size(const QByteArray& bytes);
};
