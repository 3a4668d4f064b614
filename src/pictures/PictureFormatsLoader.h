#pragma once

#include "pictures/DecodeBudget.h"
#include "pictures/PictureFormats.h"
#include "pictures/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

// The loader's side of the picture formats module: which files are its kinds, and their decode
// through it, opened the first time one is decoded (from whichever thread comes first).
namespace pictureformats {

// HEIF (of HEVC pictures), AVIF or JPEG XL by their first bytes; none for any other file.
std::optional<PictureFormats::Kind> kindOf(const QByteArray& bytes);

// As LoadPictureReduced, for a file of `kind`: the module decodes, the loader's limit, budget
// and sRGB step apply. Error 481 when the module cannot be opened (noted in the failure log).
Result<QImage> decode(PictureFormats::Kind kind, const QByteArray& bytes, QSize* natural,
                      const std::function<QSize(QSize)>& wanted, DecodeBudget* budget);

// The natural size from the header alone, through the module; invalid when it cannot be read.
QSize size(PictureFormats::Kind kind, const QByteArray& bytes);

// Decoders the program links itself (the fuzz target), used instead of opening the module.
// Call before the first decode.
void useLinked(const PictureFormats* decoders);

}  // namespace pictureformats
