#pragma once

#include "platform/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class DecodeBudget;

// AVIF pictures, through libavif: the primary image, or the first frame of an animation, cropped
// to its clean aperture, turned and mirrored as its clap/irot/imir properties say, in sRGB.
// AV1 has no reduced decode, so a small drawing decodes the whole picture too.
class AvifDecoder {
public:
    static bool handles(const QByteArray& bytes);
    // `natural` receives the size of the result. Errors: 481 damaged, 7 over the decoding limit.
    static Result<QImage> decode(const QByteArray& bytes, QSize* natural, DecodeBudget* budget);
};
