/*
 * Walks a PNG's chunk framing to check that every chunk from IHDR to IEND fits in the bytes, and
 * copies a PNG with tEXt chunks inserted after its header chunk. Each inserted chunk gets a
 * big-endian length and a CRC-32 over its type and data; the CRC table is built once, on first
 * use.
 */
#include "pictures/PngStructure.h"

#include <QtEndian>

#include <array>

bool pngIsComplete(const QByteArray& bytes)
{
    constexpr qsizetype kSignature = 8;
    constexpr qsizetype kFraming = 12;  // length, type and checksum around each chunk's data
    qsizetype at = kSignature;
    bool first = true;
    // Every chunk needs at least 12 framing bytes; a shorter tail ends the walk with false, as
    // does reaching the end before IEND.
    while (bytes.size() - at >= kFraming) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        // Compared with what remains after this chunk's framing: with 100 bytes, at 33 and length
        // 60, 60 > 55 fails.
        if (length > quint32(bytes.size() - at - kFraming))
            return false;
        if (first && type != "IHDR")
            return false;
        first = false;
        if (type == "IEND")
            return true;
        at += kFraming + qsizetype(length);
    }
    return false;
}

namespace {

quint32 crc32(const QByteArray& bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    out += body;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

}  // namespace

QByteArray pngWithTextChunks(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts)
{
    constexpr qsizetype kHeaderEnd = 8 + 12 + 13;  // signature, then IHDR with its 13 bytes
    // IHDR's type sits at offset 12, after the 8-byte signature and its 4-byte length; its data
    // ends at byte 33.
    if (png.size() < kHeaderEnd || png.mid(12, 4) != "IHDR")
        return {};
    QByteArray out = png.left(kHeaderEnd);
    for (const auto& [key, value] : texts)
        out += chunk("tEXt", key + '\0' + value);
    out += png.mid(kHeaderEnd);
    return out;
}
