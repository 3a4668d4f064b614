#pragma once

#include <QByteArray>

#include <optional>

// The EXIF orientation tag (0x0112) of a JPEG file's bytes: found in IFD0 of the first Exif APP1
// segment before the first scan. Every offset is checked against the segment, so damaged or
// hostile EXIF reads as "no tag".
namespace jpegexif {

struct OrientationTag {
    qsizetype valueAt = 0;  // offset in the file of the tag's 16-bit value
    bool littleEndian = false;
    int value = 1;  // as stored (1..8 are meaningful)
};

std::optional<OrientationTag> findOrientation(const QByteArray& jpeg);
// 1..8; 1 when the file has no tag or an out-of-range one.
int orientation(const QByteArray& jpeg);
// Writes 1 into the tag in place; false when the file has none.
bool resetOrientation(QByteArray& jpeg);

}  // namespace jpegexif
