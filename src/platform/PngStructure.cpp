/*
 * Walks a PNG's chunks by their declared lengths, without checking the signature bytes or
 * checksums.
 */
#include "platform/PngStructure.h"

#include <QtEndian>

bool pngIsComplete(const QByteArray& bytes)
{
    constexpr qsizetype kSignature = 8;
    constexpr qsizetype kFraming = 12;  // length, type and checksum around each chunk's data
    qsizetype at = kSignature;
    bool first = true;
    while (bytes.size() - at >= kFraming) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (length > quint32(bytes.size() - at - kFraming))
            return false;
        if (first && type != "IHDR")
            return false;
        first = false;
        if (type == "IEND")
            return true;
        at += kFraming + qsizetype(length);
    }
    // Data that runs out before an end chunk, including anything under 20 bytes, counts as
    // incomplete.
    return false;
}
