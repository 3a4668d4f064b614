#pragma once

#include "pictures/PictureFormats.h"

// HEIC and other HEIF pictures, through libheif: the primary image of the file, turned and
// mirrored as its irot/imir properties say, cropped to its clean aperture, with its colour space.
class HeifDecoder {
public:
    // As LoadPictureReduced: with `wanted`, an embedded thumbnail that covers wanted(natural) is
    // decoded instead of the primary image. Errors: 481 damaged, 7 over the decoding limit.
    static PictureFormats::Decoded decode(const QByteArray& bytes, const std::function<QSize(QSize)>& wanted,
                                          PictureDecodeHost& host);
    // The natural size from the boxes (ispe, clap, irot); invalid when they cannot be read.
    static QSize size(const QByteArray& bytes);
};
