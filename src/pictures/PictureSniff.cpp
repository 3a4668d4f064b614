#include "pictures/PictureSniff.h"

#include "pictures/BmpDecoder.h"
#include "pictures/GifStructure.h"
#include "pictures/PictureFormatsLoader.h"
#include "pictures/Pictures.h"
#include "pictures/PngStructure.h"
#include "pictures/RawDecoder.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

bool isMetafile(const QByteArray& b)
{
    if (b.size() >= 4 && le32(b, 0) == 0x9AC6CDD7u)  // placeable WMF
        return true;
    if (b.size() >= 18 && (le16(b, 0) == 1 || le16(b, 0) == 2) && le16(b, 2) == 9
        && (le16(b, 4) == 0x0100 || le16(b, 4) == 0x0300))  // plain WMF header
        return true;
    return b.size() >= 44 && le32(b, 0) == 1 && b.mid(40, 4) == " EMF";  // EMR_HEADER
}

// Position of the last 0xFF `second` pair before `before`, or -1. Neither EOI nor SOS can occur
// inside entropy-coded data (0xFF is stuffed there). memrchr skips the long runs without 0xFF far
// faster than a general substring search.
qsizetype lastMarker(const QByteArray& b, unsigned char second, qsizetype before)
{
    const char* data = b.constData();
    qsizetype end = qMin<qsizetype>(before, b.size() - 1);
    while (end > 0) {
        const void* hit = memrchr(data, 0xFF, size_t(end));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char*>(hit) - data;
        if (static_cast<unsigned char>(data[at + 1]) == second)
            return at;
        end = at;
    }
    return -1;
}

}  // namespace

PictureKind sniffPicture(const QByteArray& b)
{
    auto starts = [&](const char* magic, int n) { return b.size() >= n && memcmp(b.constData(), magic, n) == 0; };
    if (starts("BM", 2))
        return PictureKind::Bmp;
    if (starts("\xFF\xD8\xFF", 3))
        return PictureKind::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return PictureKind::Gif;
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return PictureKind::Png;
    if (starts("\0\0\1\0", 4) && b.size() >= 6 && le16(b, 4) > 0)
        return PictureKind::Ico;
    if (starts("\0\0\2\0", 4) && b.size() >= 6 && le16(b, 4) > 0)
        return PictureKind::Cur;
    // Camera RAWs first: most of them are TIFF-shaped.
    if (rawpicture::looksLikeRaw(b))
        return PictureKind::Raw;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return PictureKind::Tiff;
    if (starts("RIFF", 4) && b.size() >= 12 && b.mid(8, 4) == "WEBP")
        return PictureKind::WebP;
    if (isMetafile(b))
        return PictureKind::Metafile;
    if (pictureformats::kindOf(b))
        return PictureKind::Modern;
    return PictureKind::Unknown;
}

bool jpegLooksComplete(const QByteArray& b)
{
    const qsizetype end = lastMarker(b, 0xD9, b.size());
    const qsizetype lastScan = lastMarker(b, 0xDA, b.size());
    return lastScan >= 0 && end > lastScan;
}

bool pictureFileLooksLoadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0 || size > pictures::kFileSizeLimit)
        return false;
    const uchar* mapped = file.map(0, size);
    if (!mapped)
        return false;
    // A view of the mapping: the checks below touch only the pages they read.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    switch (sniffPicture(bytes)) {
    case PictureKind::Unknown: return false;
    case PictureKind::Jpeg: return jpegLooksComplete(bytes);
    case PictureKind::Gif: return gifIsComplete(bytes);
    case PictureKind::Png: return pngIsComplete(bytes);
    // The loader's own reader refuses a BMP too short for the rows its header claims.
    case PictureKind::Bmp: return !BmpDecoder::handles(bytes) || BmpDecoder::size(bytes).isValid();
    default: return true;
    }
}
