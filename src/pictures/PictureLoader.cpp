#include "pictures/Pictures.h"

#include "metafile/MetafilePlayer.h"
#include "pictures/BmpDecoder.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"
#include "pictures/GifStructure.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFormatsLoader.h"
#include "pictures/PictureSniff.h"
#include "pictures/PngDecoder.h"
#include "pictures/RawDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* qtFormat(PictureKind s)
{
    switch (s) {
    case PictureKind::Bmp: return "bmp";
    case PictureKind::Gif: return "gif";
    case PictureKind::Png: return "png";
    case PictureKind::Ico: return "ico";
    case PictureKind::Cur: return "cur";
    case PictureKind::Tiff: return "tiff";
    case PictureKind::WebP: return "webp";
    default: return nullptr;
    }
}

VbError invalidPicture()
{
    return VbError::fromNumber(vberr::kInvalidPicture);
}

// Enough of a file's start to tell its kind (an ftyp box lists its brands there).
constexpr qint64 kSniffBytes = 64 * 1024;
// A file is read this much at a time.
constexpr qint64 kReadStep = 16 * 1024 * 1024;

void setDecodeLimitOnce()
{
    static const bool done = [] {
        QImageReader::setAllocationLimit(int(pictures::kDecodeLimitBytes / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(done);
}

// The first entry of an icon or cursor when it is stored as a PNG (as big icons are), else empty:
// such an entry goes to our PNG decoder like any PNG, not to Qt's.
QByteArray firstIconEntryPng(const QByteArray& bytes)
{
    constexpr int kDirectory = 6, kEntry = 16;
    if (bytes.size() < kDirectory + kEntry || qFromLittleEndian<quint16>(bytes.constData() + 4) == 0)
        return QByteArray();
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + kDirectory + 8);
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + kDirectory + 12);
    if (offset > quint64(bytes.size()) || size > quint64(bytes.size()) - offset)
        return QByteArray();
    const QByteArray entry = QByteArray::fromRawData(bytes.constData() + offset, qsizetype(size));
    return entry.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)) ? entry : QByteArray();
}

// Reads `bytes` as a picture; with `wanted`, a JPEG is decoded at the smallest of 1/8, 1/4, 1/2
// that still covers wanted(natural size). With a valid `topLeft`, a JPEG stored upright is
// decoded only as far as that top-left part reaches; other pictures come whole.
// With `firstLook`, a camera RAW's embedded preview stands in for the top-left part.
Result<QImage> decode(const QByteArray& bytes, QSize* natural, const std::function<QSize(QSize)>& wanted,
                      DecodeBudget* budget, QSize topLeft = QSize(), qint64 byteLimit = 0, bool firstLook = false)
{
    setDecodeLimitOnce();
    // Every decode has its processor time; the checks inside the decoders read it.
    DecodeClock clock;
    PictureKind kind = sniffPicture(bytes);
    if (kind == PictureKind::Raw) {
        Result<QImage> picture = rawpicture::decode(bytes, {wanted, topLeft, firstLook, byteLimit, budget}, natural);
        // A maker's TIFF that LibRaw does not take for a RAW is an ordinary TIFF.
        const bool tiff = bytes.startsWith(QByteArrayView("II*\0", 4)) || bytes.startsWith(QByteArrayView("MM\0*", 4));
        if (picture || picture.error().number != vberr::kInvalidPicture || !tiff || rawpicture::recognised(bytes))
            return picture;
        kind = PictureKind::Tiff;
    }
    if (kind == PictureKind::Metafile) {
        // WMF and EMF are played by our own metafile player, at their natural size. One the
        // player refuses for its size is refused by it, as any file it cannot play.
        const QSize size = metafile::naturalSize(bytes);
        DecodeBudget::Hold hold;
        if (!size.isEmpty() && decodedpicture::bytesOf(size) <= decodedpicture::limitBytes()) {
            if (const Status fits = decodedpicture::checkSize(size, bytes.size()); !fits)
                return fits.error();
            hold = decodedpicture::reserve(budget, size, decodedpicture::bytesOf(size));
        }
        if (decodeCancelled())
            return decodeCancelledError();
        // The player runs on a thread of its own: it asks this decode's work, not its thread's.
        DecodeWork* work = DecodeWork::current();
        metafile::Rendered played = metafile::render(bytes, [work] { return work && work->cancelled(); });
        if (!played.ok)
            return decodeCancelled() ? decodeCancelledError() : invalidPicture();
        if (natural)
            *natural = played.image.size();
        return played.image;
    }
    // Today's formats go to their reference libraries, which read their own headers.
    if (kind == PictureKind::Modern)
        return pictureformats::decode(*pictureformats::kindOf(bytes), bytes, natural, wanted, budget);
    if (kind == PictureKind::Jpeg) {
        // The cheap look at the end first: a file cut short is refused before any decoding.
        if (!jpegLooksComplete(bytes))
            return invalidPicture();
        return JpegDecoder::decode(bytes, {wanted, topLeft, byteLimit, budget}, natural);
    }
    const char* format = qtFormat(kind);
    if (!format)
        return invalidPicture();
    if (kind == PictureKind::Gif && !gifIsComplete(bytes))
        return invalidPicture();
    const QByteArray iconPng =
        kind == PictureKind::Ico || kind == PictureKind::Cur ? firstIconEntryPng(bytes) : QByteArray();
    if (kind == PictureKind::Png || !iconPng.isEmpty()) {
        // Our own decoder: it checks every chunk up to the end one as it reads.
        Result<QImage> image = PngDecoder::decode(iconPng.isEmpty() ? bytes : iconPng, budget, byteLimit);
        if (image && natural)
            *natural = image->size();
        return image;
    }
    if (kind == PictureKind::Bmp && BmpDecoder::handles(bytes)) {
        const QSize size = BmpDecoder::size(bytes);
        if (const Status fits = decodedpicture::checkSize(size, bytes.size()); !fits)
            return fits.error();
        if (byteLimit > 0 && decodedpicture::bytesOf(size) > byteLimit)
            return VbError::fromNumber(vberr::kOutOfMemory);
        // Decoded straight into 32-bit pixels: the picture is all it holds.
        DecodeBudget::Hold hold = decodedpicture::reserve(budget, size);
        if (decodeStopped())
            return decodeStoppedError();
        QImage image;
        try {
            image = BmpDecoder::decode(bytes, decodedpicture::limitBytes() / 4);
        } catch (const std::bad_alloc&) {
            return VbError::fromNumber(vberr::kOutOfMemory);
        }
        if (image.isNull())
            return decodeStopped() ? decodeStoppedError() : invalidPicture();
        if (natural)
            *natural = image.size();
        return decodedpicture::finished(std::move(image), QColorSpace());
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(false);

    // Refuse a picture over the limit before anything of that size exists: the reader's picture
    // and, when it has no 32-bit pixels, the copy it is converted into. Qt's GIF reader draws
    // its frames on a 32-bit picture of the logical screen.
    const QSize decoded = reader.size();
    const qint64 copy = kind == PictureKind::Gif ? 0 : decodedpicture::conversionBytes(decoded, reader.imageFormat());
    if (bytes.size() + copy + decodedpicture::bytesOf(decoded) > decodedpicture::limitBytes()
        || (byteLimit > 0 && decodedpicture::bytesOf(decoded) > byteLimit))
        return VbError::fromNumber(vberr::kOutOfMemory);
    DecodeBudget::Hold hold = decodedpicture::reserve(budget, decoded, copy);
    // Qt's readers decode in one call, which cannot be stopped: only before it starts, and the
    // time it took is judged after it.
    if (decodeStopped())
        return decodeStoppedError();

    QImage image;
    try {
        if (!reader.read(&image) || image.isNull())
            return invalidPicture();
        if (decodeStopped())
            return decodeStoppedError();
        decodedpicture::finish(image);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    if (image.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    if (natural)
        *natural = image.size();
    return image;
}

// A name that was not valid UTF-8 reaches us with replacement characters and can never be
// opened; saying so tells the user what to rename.
VbError notFound(const QString& path, int number)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return VbError::fromNumber(number);
    return VbError::withText(
        number, VbError::fromNumber(number).description + QStringLiteral(" El nombre no es UTF-8 válido."));
}

// A camera RAW left open for LibRaw to read where it asks.
struct RawFile {
    int fd = -1;
    qint64 size = 0;
    RawFile() = default;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    ~RawFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// With a `budget`, the file's bytes are reserved there into `fileHold` before they are read,
// and stay reserved while the caller keeps it (until its decode is over). With `raw`, a camera
// RAW is not read: its first bytes come back and the open file goes to `raw`.
Result<QByteArray> readPictureFile(const QString& path, DecodeBudget* budget, DecodeBudget::Hold& fileHold,
                                   RawFile* raw = nullptr)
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
    // A file that is no picture by its first bytes is refused before the rest is read or reserved.
    {
        QByteArray head(qsizetype(qMin<qint64>(st.st_size, kSniffBytes)), Qt::Uninitialized);
        const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
        if (got < 0) {
            ::close(fd);
            return VbError::fromNumber(vberr::kPathFileAccess);
        }
        head.truncate(qsizetype(got));
        const PictureKind kind = sniffPicture(head);
        if (kind == PictureKind::Unknown) {
            ::close(fd);
            return invalidPicture();
        }
        if (raw && kind == PictureKind::Raw) {
            raw->fd = fd;
            raw->size = st.st_size;
            return head;
        }
    }
    if (budget)
        fileHold = budget->reserveFile(st.st_size);
    if (decodeCancelled()) {
        ::close(fd);
        return decodeCancelledError();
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
            // In steps, so a cancelled decode stops reading a big file.
            if (decodeCancelled())
                return decodeCancelledError();
            const qint64 got = file.read(bytes.data() + have, qMin<qint64>(kReadStep, bytes.size() - have));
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

// Reads `path` as a picture for decode(): a camera RAW through LibRaw reading the file where it
// asks (`request`), anything else read whole into *bytes for the caller to decode. A maker's
// TIFF LibRaw does not take is read whole too.
std::optional<Result<QImage>> decodeRawFile(const QString& path, DecodeBudget* budget, DecodeBudget::Hold& fileHold,
                                            const rawpicture::Request& request, QSize* natural,
                                            Result<QByteArray>& bytes)
{
    RawFile raw;
    bytes = readPictureFile(path, budget, fileHold, &raw);
    if (!bytes)
        return bytes.error();
    if (raw.fd < 0)
        return std::nullopt;
    Result<QImage> picture = rawpicture::decodeFile(raw.fd, raw.size, request, natural);
    if (picture || picture.error().number != vberr::kInvalidPicture || rawpicture::recognisedFile(raw.fd, raw.size))
        return picture;
    bytes = readPictureFile(path, budget, fileHold);
    if (!bytes)
        return bytes.error();
    return std::nullopt;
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
    DecodeBudget::Hold fileHold;
    Result<QByteArray> bytes = QByteArray();
    if (auto raw = decodeRawFile(path, budget, fileHold, {{}, QSize(), false, byteLimit, budget}, nullptr, bytes))
        return *raw;
    Result<QImage> picture = decode(*bytes, nullptr, {}, budget, QSize(), byteLimit);
    // Formats read whole before their size is known are held to the limit afterwards.
    if (picture && byteLimit > 0 && decodedpicture::bytesOf(picture->size()) > byteLimit)
        return VbError::fromNumber(vberr::kOutOfMemory);
    return picture;
}

namespace {
Result<QImage> loadTopLeft(const QString& path, QSize part, DecodeBudget* budget, QSize* natural, bool firstLook)
{
    if (path.isEmpty())
        return QImage();
    DecodeBudget::Hold fileHold;
    Result<QByteArray> bytes = QByteArray();
    QSize whole;
    std::optional<Result<QImage>> raw =
        decodeRawFile(path, budget, fileHold, {{}, part, firstLook, 0, budget}, &whole, bytes);
    Result<QImage> picture = raw ? *raw : decode(*bytes, &whole, {}, budget, part, 0, firstLook);
    if (natural)
        *natural = whole.isValid() ? whole : picture ? picture->size() : QSize();
    if (!picture || !part.isValid() || (picture->width() <= part.width() && picture->height() <= part.height()))
        return picture;
    return picture->copy(QRect(QPoint(0, 0), picture->size().boundedTo(part)));
}

}  // namespace

Result<QImage> LoadPictureTopLeft(const QString& path, QSize part, DecodeBudget* budget, QSize* natural)
{
    return loadTopLeft(path, part, budget, natural, false);
}

Result<QImage> LoadPictureFirstLook(const QString& path, QSize part, DecodeBudget* budget, QSize* natural)
{
    return loadTopLeft(path, part, budget, natural, true);
}

bool pictureFileIsRaw(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return sniffPicture(file.read(kSniffBytes)) == PictureKind::Raw;
}

Result<QImage> LoadPictureReduced(const QString& path, QSize* natural, const std::function<QSize(QSize)>& wanted,
                                  DecodeBudget* budget)
{
    if (path.isEmpty())
        return invalidPicture();
    DecodeBudget::Hold fileHold;
    Result<QByteArray> bytes = QByteArray();
    if (auto raw = decodeRawFile(path, budget, fileHold, {wanted, QSize(), false, 0, budget}, natural, bytes))
        return *raw;
    return decode(*bytes, natural, wanted, budget);
}
