#include "pictures/Pictures.h"

#include "pictures/BmpDecoder.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodedPicture.h"
#include "pictures/GifStructure.h"
#include "pictures/JpegCheck.h"
#include "pictures/PictureFormatsLoader.h"
#include "pictures/PngStructure.h"
#include "metafile/MetafilePlayer.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Sniffed { Unknown, Bmp, Jpeg, Gif, Png, Ico, Cur, Tiff, WebP, Metafile, Modern };

quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

bool isMetafile(const QByteArray& b)
{
    if (b.size() >= 4 && le32(b, 0) == 0x9AC6CDD7u)  // placeable WMF
        return true;
    if (b.size() >= 18 && (le16(b, 0) == 1 || le16(b, 0) == 2) && le16(b, 2) == 9
        && (le16(b, 4) == 0x0100 || le16(b, 4) == 0x0300))  // plain WMF header
        return true;
    return b.size() >= 44 && le32(b, 0) == 1 && b.mid(40, 4) == " EMF";  // EMR_HEADER
}

Sniffed sniff(const QByteArray& b)
{
    auto starts = [&](const char* magic, int n) { return b.size() >= n && memcmp(b.constData(), magic, n) == 0; };
    if (starts("BM", 2))
        return Sniffed::Bmp;
    if (starts("\xFF\xD8\xFF", 3))
        return Sniffed::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return Sniffed::Gif;
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return Sniffed::Png;
    if (starts("\0\0\1\0", 4) && b.size() >= 6 && le16(b, 4) > 0)
        return Sniffed::Ico;
    if (starts("\0\0\2\0", 4) && b.size() >= 6 && le16(b, 4) > 0)
        return Sniffed::Cur;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return Sniffed::Tiff;
    if (starts("RIFF", 4) && b.size() >= 12 && b.mid(8, 4) == "WEBP")
        return Sniffed::WebP;
    if (isMetafile(b))
        return Sniffed::Metafile;
    if (pictureformats::kindOf(b))
        return Sniffed::Modern;
    return Sniffed::Unknown;
}

const char* qtFormat(Sniffed s)
{
    switch (s) {
    case Sniffed::Bmp: return "bmp";
    case Sniffed::Jpeg: return "jpeg";
    case Sniffed::Gif: return "gif";
    case Sniffed::Png: return "png";
    case Sniffed::Ico: return "ico";
    case Sniffed::Cur: return "cur";
    case Sniffed::Tiff: return "tiff";
    case Sniffed::WebP: return "webp";
    default: return nullptr;
    }
}

VbError invalidPicture() { return VbError::fromNumber(vberr::kInvalidPicture); }

// libjpeg pads a cut-off scan with grey and calls it a success; a whole JPEG ends with EOI after
// its last scan. Neither marker can occur inside entropy-coded data (0xFF is stuffed there).
// Position of the last 0xFF `second` pair before `before`, or -1. memrchr skips the long runs
// without 0xFF far faster than a general substring search.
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

bool jpegLooksComplete(const QByteArray& b)
{
    const qsizetype end = lastMarker(b, 0xD9, b.size());
    const qsizetype lastScan = lastMarker(b, 0xDA, b.size());
    return lastScan >= 0 && end > lastScan;
}

void setDecodeLimitOnce()
{
    static const bool done = [] {
        QImageReader::setAllocationLimit(int(pictures::kDecodeLimitBytes / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(done);
}

// Reads `bytes` as a picture; with `wanted`, a JPEG is decoded by libjpeg at the smallest of
// 1/8, 1/4, 1/2 that still covers wanted(natural size). With a valid `topLeft`, a JPEG stored
// upright is decoded only as far as that top-left part reaches; other pictures come whole.
Result<QImage> decode(const QByteArray& bytes, QSize* natural, const std::function<QSize(QSize)>& wanted,
                      DecodeBudget* budget, QSize topLeft = QSize(), qint64 byteLimit = 0)
{
    setDecodeLimitOnce();
    const Sniffed kind = sniff(bytes);
    if (kind == Sniffed::Metafile) {
        // WMF and EMF are played by our own metafile player, at their natural size.
        metafile::Rendered played = metafile::render(bytes);
        if (!played.ok)
            return invalidPicture();
        return played.image;
    }
    // Today's formats go to their reference libraries, which read their own headers.
    if (kind == Sniffed::Modern)
        return pictureformats::decode(*pictureformats::kindOf(bytes), bytes, natural, wanted, budget);
    const char* format = qtFormat(kind);
    if (!format)
        return invalidPicture();
    if (kind == Sniffed::Jpeg && !jpegLooksComplete(bytes))
        return invalidPicture();
    if (kind == Sniffed::Gif && !gifIsComplete(bytes))
        return invalidPicture();
    if (kind == Sniffed::Png && !pngIsComplete(bytes))
        return invalidPicture();
    if (kind == Sniffed::Bmp && BmpDecoder::handles(bytes)) {
        QImage image = BmpDecoder::decode(bytes, pictures::kDecodeLimitBytes / 4);
        if (image.isNull())
            return invalidPicture();
        if (natural)
            *natural = image.size();
        return image;
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(false);

    const QSize claimed = reader.size();
    if (wanted && kind == Sniffed::Jpeg && claimed.isValid()) {
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        QSize want = wanted(turned ? claimed.transposed() : claimed);
        if (turned)
            want.transpose();
        // Qt's handler picks the denominator from whole quotients; asking for the floor keeps
        // it at d, and a size not divisible by d costs one small smooth pass.
        for (int d : {8, 4, 2}) {
            const QSize reduced(claimed.width() / d, claimed.height() / d);
            if (reduced.width() >= qMax(1, want.width()) && reduced.height() >= qMax(1, want.height())) {
                reader.setScaledSize(reduced);
                break;
            }
        }
    }

    // Rows below the part are never decoded and columns right of it never kept. A turned or
    // mirrored picture's top-left comes from another corner of the file: that one is cut afterwards.
    if (topLeft.isValid() && !wanted && kind == Sniffed::Jpeg && claimed.isValid()
        && reader.transformation() == QImageIOHandler::TransformationNone
        && (claimed.width() > topLeft.width() || claimed.height() > topLeft.height()))
        reader.setClipRect(QRect(QPoint(0, 0), claimed.boundedTo(topLeft)));

    // Refuse a picture over the limit before anything of that size exists; what counts is what
    // will be decoded, so a reduced or clipped decode of a very big JPEG still fits.
    const QSize decoded = reader.clipRect().isValid() ? reader.clipRect().size()
                          : reader.scaledSize().isValid() ? reader.scaledSize() : claimed;
    if (decodedpicture::bytesOf(decoded) > pictures::kDecodeLimitBytes
        || (byteLimit > 0 && decodedpicture::bytesOf(decoded) > byteLimit))
        return VbError::fromNumber(vberr::kOutOfMemory);
    if (kind == Sniffed::Jpeg && !jpegDecodesCleanly(bytes))
        return invalidPicture();
    DecodeBudget::Hold hold = decodedpicture::reserve(budget, decoded);

    QImage image;
    try {
        if (!reader.read(&image) || image.isNull())
            return invalidPicture();
        decodedpicture::finish(image);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    if (image.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    if (natural) {
        if (reader.scaledSize().isValid() || reader.clipRect().isValid())
            *natural = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                           ? claimed.transposed() : claimed;
        else
            *natural = image.size();
    }
    return image;
}

// A name that was not valid UTF-8 reaches us with replacement characters and can never be
// opened; saying so tells the user what to rename.
VbError notFound(const QString& path, int number)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return VbError::fromNumber(number);
    return VbError::withText(number, VbError::fromNumber(number).description
                                         + QStringLiteral(" El nombre no es UTF-8 válido."));
}

Result<QByteArray> readPictureFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::stat(name.constData(), &named) != 0) {
        // A folder on the way that may not be entered hides whether the file is there: that is
        // an access error, as for a file that may not be read.
        if (errno == EACCES)
            return VbError::fromNumber(vberr::kPathFileAccess);
        const QFileInfo info(path);
        return notFound(path, info.dir().exists() ? vberr::kFileNotFound : vberr::kPathNotFound);
    }
    // Only regular files (links resolved): a FIFO would block in open(), a device never ends.
    // O_NONBLOCK keeps open() from waiting should the name change kind after the check.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return VbError::fromNumber(vberr::kPathFileAccess);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return VbError::fromNumber(vberr::kPathFileAccess);
    }
    if (st.st_size > pictures::kFileSizeLimit) {
        ::close(fd);
        return invalidPicture();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return VbError::fromNumber(vberr::kPathFileAccess);
    }
    // Never more than the limit plus one byte, the byte that tells a file grown since fstat
    // (QIODevice::read(max) would allocate the whole limit up front).
    constexpr qint64 cap = pictures::kFileSizeLimit + 1;
    QByteArray bytes;
    qsizetype have = 0;
    try {
        bytes.resize(qsizetype(st.st_size) + 1);
        for (;;) {
            if (have == bytes.size()) {
                if (have >= cap)
                    break;
                bytes.resize(qsizetype(qMin(cap, qint64(have) * 2)));
            }
            const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
            if (got < 0)
                return VbError::fromNumber(vberr::kPathFileAccess);
            if (got == 0)
                break;
            have += qsizetype(got);
        }
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    if (have > pictures::kFileSizeLimit)
        return invalidPicture();
    bytes.truncate(have);
    return bytes;
}

}  // namespace

Result<QImage> LoadPictureData(const QByteArray& bytes)
{
    return decode(bytes, nullptr, {}, nullptr);
}

Result<QImage> LoadPicture(const QString& path, DecodeBudget* budget, qint64 byteLimit)
{
    if (path.isEmpty())
        return QImage();
    auto bytes = readPictureFile(path);
    if (!bytes)
        return bytes.error();
    Result<QImage> picture = decode(*bytes, nullptr, {}, budget, QSize(), byteLimit);
    // Formats read whole before their size is known are held to the limit afterwards.
    if (picture && byteLimit > 0 && decodedpicture::bytesOf(picture->size()) > byteLimit)
        return VbError::fromNumber(vberr::kOutOfMemory);
    return picture;
}

Result<QImage> LoadPictureTopLeft(const QString& path, QSize part, DecodeBudget* budget, QSize* natural)
{
    if (path.isEmpty())
        return QImage();
    auto bytes = readPictureFile(path);
    if (!bytes)
        return bytes.error();
    QSize whole;
    Result<QImage> picture = decode(*bytes, &whole, {}, budget, part);
    if (natural)
        *natural = whole.isValid() ? whole : picture ? picture->size() : QSize();
    if (!picture || !part.isValid() || (picture->width() <= part.width() && picture->height() <= part.height()))
        return picture;
    return picture->copy(QRect(QPoint(0, 0), picture->size().boundedTo(part)));
}

Result<QImage> LoadPictureReduced(const QString& path, QSize* natural, const std::function<QSize(QSize)>& wanted,
                                  DecodeBudget* budget)
{
    if (path.isEmpty())
        return invalidPicture();
    auto bytes = readPictureFile(path);
    if (!bytes)
        return bytes.error();
    return decode(*bytes, natural, wanted, budget);
}
