#include "pictures/Pictures.h"

#include "pictures/PictureFormatsLoader.h"
#include "pictures/PictureSniff.h"
#include "metafile/MetafilePlayer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace {

// A BMP's size from its info header, for the variants Qt's reader leaves to our decoder.
QSize bmpHeaderSize(const QByteArray& bytes)
{
    if (bytes.size() < 26)
        return QSize();
    const quint32 header = qFromLittleEndian<quint32>(bytes.constData() + 14);
    if (header == 12)  // OS/2 core header: 16-bit sides
        return QSize(qFromLittleEndian<quint16>(bytes.constData() + 18), qFromLittleEndian<quint16>(bytes.constData() + 20));
    const qint32 width = qFromLittleEndian<qint32>(bytes.constData() + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes.constData() + 22);  // negative: stored top down
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return QSize();
    return QSize(width, std::abs(height));
}

}  // namespace

QSize ReadPictureSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > pictures::kFileSizeLimit)
        return QSize();
    // Mapped, so only the pages the header readers touch are read from the disk.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return QSize();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()));
    QSize size;
    switch (sniffPicture(bytes)) {
    case PictureKind::Unknown:
        break;
    case PictureKind::Modern:
        if (const auto kind = pictureformats::kindOf(bytes))
            size = pictureformats::size(*kind, bytes);
        break;
    case PictureKind::Metafile:
        size = metafile::naturalSize(bytes);
        break;
    default: {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        size = reader.size();
        if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            size.transpose();
        if (!size.isValid() && bytes.startsWith("BM"))
            size = bmpHeaderSize(bytes);
        break;
    }
    }
    file.unmap(const_cast<uchar*>(mapped));
    return size.isEmpty() ? QSize() : size;
}
