#pragma once

#include <QByteArray>
#include <QString>

// What the loader takes a file for, from its first bytes (never from its name).
enum class PictureKind { Unknown, Bmp, Jpeg, Gif, Png, Ico, Cur, Tiff, WebP, Metafile, Modern, Raw };

PictureKind sniffPicture(const QByteArray& bytes);

// A whole JPEG ends with EOI after its last scan; libjpeg pads a cut-off scan with grey and calls
// it a success, so this is the loader's first test of a JPEG.
bool jpegLooksComplete(const QByteArray& bytes);

// Whether the loader would take the file up: one of its formats by content and, for JPEG, GIF,
// PNG and BMP, complete by the loader's own structure checks. The file is mapped, not read, so only
// the bytes those checks look at are touched. It does not decode: a file that passes may still
// fail to decode.
bool pictureFileLooksLoadable(const QString& path);
