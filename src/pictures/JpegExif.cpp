/*
 * Finds and rewrites the EXIF orientation of a JPEG held in memory. The code walks the marker
 * segments from the start-of-image marker up to the first scan, takes the first APP1 segment that
 * begins with "Exif\0\0", and searches IFD0 of its TIFF block for tag 0x0112. findOrientation
 * returns the value's offset in the file, its byte order and its stored number. orientation()
 * keeps only 1..8, and resetOrientation writes 1 at that offset in place, so the file's size and
 * all its other bytes stay as they were.
 */
#include "pictures/JpegExif.h"

#include <QtEndian>
#include <cstring>

namespace jpegexif {

namespace {

// The orientation entry inside one Exif segment's TIFF block [tiff, tiff + size).
std::optional<OrientationTag> inTiff(const uchar* tiff, quint32 size, qsizetype tiffAt)
{
    // The TIFF header takes 8 bytes (byte order, magic, IFD0 offset), so it is checked before any
    // of it is read.
    if (size < 8)
        return std::nullopt;
    const bool little = std::memcmp(tiff, "II*\0", 4) == 0;
    if (!little && std::memcmp(tiff, "MM\0*", 4) != 0)
        return std::nullopt;
    const auto u16 = [&](quint32 at) {
        return little ? qFromLittleEndian<quint16>(tiff + at) : qFromBigEndian<quint16>(tiff + at);
    };
    const quint32 ifd = little ? qFromLittleEndian<quint32>(tiff + 4) : qFromBigEndian<quint32>(tiff + 4);
    // Since size is at least 8, size - 2 cannot wrap. The entry count's two bytes must fit: with
    // size 20, ifd 18 passes and reads bytes 18..19.
    if (ifd > size - 2)
        return std::nullopt;
    const quint32 entries = u16(ifd);
    for (quint32 i = 0; i < entries; ++i) {
        // The offset is computed in 64 bits so that up to 65535 entries of 12 bytes cannot wrap
        // past the bound check.
        const quint64 at = quint64(ifd) + 2 + quint64(i) * 12;
        if (at + 12 > size)
            return std::nullopt;
        // Tag 0x0112, type SHORT, one value: the value sits in the entry's first two value bytes.
        if (u16(quint32(at)) == 0x0112) {
            // Type 3 is SHORT. An orientation stored as any other type gives no tag, and the
            // search stops here.
            if (u16(quint32(at) + 2) != 3)
                return std::nullopt;
            // An entry holds tag (2 bytes), type (2) and count (4), so the value starts at +8.
            // Adding tiffAt turns the offset in the block into an offset in the file.
            return OrientationTag{tiffAt + qsizetype(at) + 8, little, u16(quint32(at) + 8)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<OrientationTag> findOrientation(const QByteArray& jpeg)
{
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    // Each segment needs FF, the marker byte and a two-byte length.
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uchar marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)  // the first scan, or the end: no more headers
            return std::nullopt;
        const qsizetype length = qFromBigEndian<quint16>(bytes + at + 2);
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // ends where the next one starts, at 20.
        if (length < 2 || at + 2 + length > size)
            return std::nullopt;
        const qsizetype data = at + 4;
        const qsizetype dataSize = length - 2;
        if (marker == 0xE1 && dataSize >= 6 && std::memcmp(bytes + data, "Exif\0\0", 6) == 0)
            return inTiff(bytes + data + 6, quint32(dataSize - 6), data + 6);  // only the first counts
        at += 2 + length;
    }
    return std::nullopt;
}

int orientation(const QByteArray& jpeg)
{
    const auto tag = findOrientation(jpeg);
    // A stored 0 or 9 reads as 1, the same as no tag.
    return tag && tag->value >= 1 && tag->value <= 8 ? tag->value : 1;
}

bool resetOrientation(QByteArray& jpeg)
{
    const auto tag = findOrientation(jpeg);
    if (!tag)
        return false;
    // The two bytes are written in the file's own byte order, so the entry still reads as a SHORT
    // 1.
    auto* value = reinterpret_cast<uchar*>(jpeg.data()) + tag->valueAt;
    if (tag->littleEndian)
        qToLittleEndian<quint16>(1, value);
    else
        qToBigEndian<quint16>(1, value);
    return true;
}

}  // namespace jpegexif
