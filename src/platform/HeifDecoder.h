#pragma once

#include "platform/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class DecodeBudget;

// HEIC and other HEIF pictures, through libheif: the primary image of the file, turned and
// mirrored as its irot/imir properties say, cropped to its clean aperture, in sRGB.
class HeifDecoder {
public:
    // Whether `bytes` is a HEIF file of HEVC pictures (AVIF has its own decoder).
    static bool handles(const QByteArray& bytes);
    // As LoadPictureReduced: with `wanted`, an embedded thumbnail that covers wanted(natural) is
    // decoded instead of the primary image. Errors: 481 damaged, 7 over the decoding limit.
    static Result<QImage> decode(const QByteArray& bytes, QSize* natural, const std::function<QSize(QSize)>& wanted,
                                 DecodeBudget* budget);
};
