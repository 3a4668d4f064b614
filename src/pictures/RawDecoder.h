#pragma once

#include "pictures/VbError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class DecodeBudget;

// Camera RAW files (DNG, CR2, CR3, NEF, ARW, ORF, RW2, RAF, PEF, SRW) through LibRaw. A RAW
// carries the camera's own JPEG beside its sensor data: that embedded preview serves whatever
// it covers, and the sensor data is developed (camera white balance, sRGB, 8 bits) only when
// more pixels are wanted than the preview has. The natural size is the developed picture's.
namespace rawpicture {

// Whether the first bytes of a file are a camera RAW's. TIFF-based RAWs are told from plain
// TIFF by their DNG version tag, Canon's CR2 mark or the camera maker in the first directory.
bool looksLikeRaw(const QByteArray& head);

// Whether LibRaw takes the file for a RAW at all (damaged or not): a TIFF of a camera maker's
// that it does not is an ordinary TIFF.
bool recognised(const QByteArray& bytes);

// The developed picture's size, upright, from the headers alone; invalid when LibRaw cannot
// read them.
QSize size(const QByteArray& bytes);

struct Request {
    // Reduced: the result covers wanted(natural) in both directions; unset: the whole picture.
    std::function<QSize(QSize)> wanted;
    // Valid: only this top-left part of the picture is wanted.
    QSize topLeft;
    // A first look may stand in for the development: the preview, stretched to the natural size.
    bool quickLook = false;
    // More bytes than this (0: the decoding limit alone) is error 7.
    qint64 byteLimit = 0;
    DecodeBudget* budget = nullptr;
};

// The picture for `request`, and in *natural the developed size. The embedded preview when it
// covers what is asked (at the natural size for a whole picture), else the development, at
// half size when that still covers a reduced request. Errors: 481 damaged or cut short (data
// past the file's end, LibRaw's data errors) or developed at another size than its headers say, 7 over the decoding limit or out of memory,
// 32755 when the work was cancelled (asked between LibRaw's stages).
Result<QImage> decode(const QByteArray& bytes, const Request& request, QSize* natural = nullptr);

// The same from a file we opened and checked (`fd`, of `size` bytes), which LibRaw reads only
// where it asks: a preview costs its own bytes, not the file's.
Result<QImage> decodeFile(int fd, qint64 size, const Request& request, QSize* natural = nullptr);
bool recognisedFile(int fd, qint64 size);

// The embedded preview alone, upright and at its own size; null when the file has none we read.
QImage preview(const QByteArray& bytes);

}  // namespace rawpicture
