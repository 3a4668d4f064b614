/*
 * Reads a picture file's pixel size from its header without decoding it. The file is mapped, its
 * kind is sniffed from the bytes, and the header reader for that kind gives the size. An
 * unopenable, empty or oversize file, an unknown kind or a zero-area size gives an invalid QSize.
 */
#include "pictures/Pictures.h"

#include "metafile/MetafilePlayer.h"
#include "pictures/BmpDecoder.h"
#include "pictures/PictureFormatsLoader.h"
#include "pictures/PictureSniff.h"
#include "pictures/RawDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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
    case PictureKind::Unknown: break;
    case PictureKind::Modern:
        if (const auto kind = pictureformats::kindOf(bytes))
            size = pictureformats::size(*kind, bytes);
        break;
    case PictureKind::Metafile: size = metafile::naturalSize(bytes); break;
    case PictureKind::Raw:
        size = rawpicture::size(bytes);
        // A maker's TIFF that LibRaw does not read is an ordinary TIFF.
        if (size.isValid() || rawpicture::recognised(bytes))
            break;
        [[fallthrough]];
    // Every other sniffed kind, and a RAW the RAW reader neither sizes nor recognises, goes to
    // Qt's reader through a buffer over the mapped bytes.
    default: {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        size = reader.size();
        // A quarter-turn transform swaps the sides, so a file stored as 4000x3000 with that flag
        // reports 3000x4000.
        if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            size.transpose();
        if (!size.isValid() && bytes.startsWith("BM"))
            size = BmpDecoder::headerSize(bytes);  // the variants Qt's reader leaves to ours
        break;
    }
    }
    // Unmapped only now, since `bytes` views the mapping without copying it.
    file.unmap(const_cast<uchar*>(mapped));
    return size.isEmpty() ? QSize() : size;
}
