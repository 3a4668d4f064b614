/*
 * Writes a picture as an uncompressed 24-bit BMP by flattening it to opaque RGB32, filling the
 * 54-byte file and info header, then writing rows bottom-up as blue, green, red bytes padded to
 * four. QSaveFile writes it, so the file at the path is replaced only when every write and the
 * commit succeed; a null picture, missing folder, oversize picture or failed write returns an
 * error number instead.
 */
#include "pictures/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

namespace {

void put16(char* at, quint16 v)
{
    qToLittleEndian(v, at);
}
void put32(char* at, quint32 v)
{
    qToLittleEndian(v, at);
}

// An opaque RGB32 copy; transparent parts go on white, as a bitmap has no transparency.
QImage opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

}  // namespace

Status SavePicture(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return VbError::fromNumber(vberr::kInvalidPropertyValue);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists())
        return VbError::fromNumber(vberr::kPathNotFound);

    const QImage image = opaque(picture);
    const int w = image.width();
    const int h = image.height();
    // Each row is three bytes a pixel rounded up to a multiple of four: a width of 5 gives 15
    // bytes, stored as 16.
    const qint64 stride = (qint64(w) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = stride * h;
    // The header's size field is 32 bits, so a picture whose header and rows exceed that is
    // refused before any file is opened.
    if (54 + pixelBytes > 0xFFFFFFFFll)
        return VbError::fromNumber(vberr::kInvalidPropertyValue);

    char header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, quint32(54 + pixelBytes));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, quint32(w));
    put32(header + 22, quint32(h));  // positive: rows bottom-up
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, quint32(pixelBytes));
    put32(header + 38, 3780);  // 96 dpi in pixels per metre
    put32(header + 42, 3780);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return VbError::fromNumber(vberr::kPathFileAccess);
    bool ok = file.write(header, sizeof header) == sizeof header;
    QByteArray row(stride, '\0');
    // The rows are written bottom-up to match the positive height, and each row's padding stays
    // zero because only its first w*3 bytes are overwritten.
    for (int y = h - 1; ok && y >= 0; --y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* out = row.data();
        for (int x = 0; x < w; ++x) {
            *out++ = char(qBlue(src[x]));
            *out++ = char(qGreen(src[x]));
            *out++ = char(qRed(src[x]));
        }
        ok = file.write(row) == stride;
    }
    if (!ok) {
        // Cancelling leaves whatever file was at the path untouched.
        file.cancelWriting();
        return VbError::fromNumber(vberr::kPathFileAccess);
    }
    if (!file.commit())
        return VbError::fromNumber(vberr::kPathFileAccess);
    return {};
}
