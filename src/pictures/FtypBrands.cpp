/*
 * Reads the brand list of a leading 'ftyp' box, checking its type and declared size before
 * stepping through it four bytes at a time.
 */
#include "pictures/FtypBrands.h"

#include <QtEndian>

QByteArrayList ftypBrands(const QByteArray& bytes)
{
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return {};
    const quint32 boxSize = qFromBigEndian<quint32>(bytes.constData());
    if (boxSize < 16)
        return {};
    // Reading stops at the declared size or the buffer's end, whichever comes first, and a
    // trailing partial brand is dropped.
    const qsizetype end = qMin<qsizetype>(bytes.size(), boxSize);
    QByteArrayList brands{bytes.mid(8, 4)};  // the minor version (4 bytes) follows the major brand
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        brands << bytes.mid(at, 4);
    return brands;
}
