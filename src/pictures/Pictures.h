#pragma once

#include "pictures/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class DecodeBudget;

// A picture is a QImage: its size is the natural size in pixels; a null QImage is the empty picture.

namespace pictures {
// Largest decoded picture we accept, in bytes of 32-bit pixels (1 GiB, about 268 megapixels).
// Qt's own default (128 MB) would refuse an ordinary 8000 x 6000 photo.
constexpr qint64 kDecodeLimitBytes = qint64(1) << 30;
// Files bigger than this are not read at all.
constexpr qint64 kFileSizeLimit = qint64(1) << 30;
}  // namespace pictures

// The picture in a file, read by content (not by name): BMP/DIB, JPEG, GIF (first frame),
// ICO/CUR (first entry, at its own size), PNG, TIFF, WebP, camera RAW (developed)... Upright after EXIF orientation,
// converted to sRGB. Errors: 53 missing, 75 unreadable or not a regular file, 481 not a picture /
// damaged / a file over the size limit,
// 7 out of memory or larger than the decoding limit (the file's bytes and the picture together;
// or than `byteLimit`, when it is not 0). With a `budget`, the decode waits there for the
// memory of the file before it reads it, and for the picture's before it decodes.
Result<QImage> LoadPicture(const QString& path, DecodeBudget* budget = nullptr, qint64 byteLimit = 0);
// The same picture for a small drawing of it: `natural` receives the natural size (upright) and
// the result may be smaller than that, but never smaller than wanted(natural) in either
// direction. JPEG is decoded at 1/2, 1/4 or 1/8 by the decoder itself; other formats whole.
// The same checks and errors as LoadPicture, the limit applying to the reduced picture. With a
// `budget`, the decode waits for its memory there before it starts.
Result<QImage> LoadPictureReduced(const QString& path, QSize* natural, const std::function<QSize(QSize)>& wanted,
                                  DecodeBudget* budget = nullptr);
// The top-left part of the picture, at most `part` in size: what LoadPicture(path) cut to that
// part gives, pixel for pixel. A JPEG stored upright is decoded only that far, so neither the
// memory nor the decoding limit meets its whole size (nor is damage below the part looked for,
// beyond the file's end being there). An invalid `part` means the whole picture.
// `natural`, when given, receives the whole picture's size.
Result<QImage> LoadPictureTopLeft(const QString& path, QSize part, DecodeBudget* budget = nullptr,
                                  QSize* natural = nullptr);
// A first look at the top-left part: what LoadPictureTopLeft gives, except for a camera RAW,
// whose embedded preview, stretched to the natural size, stands in for the development.
Result<QImage> LoadPictureFirstLook(const QString& path, QSize part, DecodeBudget* budget = nullptr,
                                    QSize* natural = nullptr);
// Whether the file is a camera RAW by its first bytes (those the loader develops, and whose
// first look is worth asking for before the whole picture).
bool pictureFileIsRaw(const QString& path);
// The natural size (upright) of the picture in a file, read from its header alone, nothing
// decoded: for a properties sheet. Invalid when the file is no picture we read or its header
// cannot be read.
QSize ReadPictureSize(const QString& path);
// The empty picture, to clear a box or a control.
inline QImage LoadPicture()
{
    return QImage();
}
// The same from bytes already in memory (clipboard data, tests).
Result<QImage> LoadPictureData(const QByteArray& bytes);

// Writes a 24-bit BMP whatever the extension, through QSaveFile, so a failed write leaves an
// existing file intact. Errors: 380 empty picture, 76 missing folder, 75 cannot write.
Status SavePicture(const QImage& picture, const QString& path);
