#include "pictures/RawDecoder.h"

#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"
#include "pictures/FtypBrands.h"
#include "pictures/Halftone.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureSniff.h"
#include "pictures/RawFileStream.h"

#include <QColorSpace>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <new>

#include <libraw/libraw.h>

namespace {

VbError invalidPicture()
{
    return VbError::fromNumber(vberr::kInvalidPicture);
}

// The makers whose TIFF-shaped files are RAWs (a plain TIFF names a scanner or an editor, if
// anything). LibRaw refusing one sends it back to the TIFF reader.
constexpr const char* kRawMakers[] = {"NIKON",     "SONY",       "PENTAX",    "RICOH",         "SAMSUNG",  "Canon",
                                      "OLYMPUS",   "OM Digital", "Panasonic", "LEICA",         "FUJIFILM", "Hasselblad",
                                      "Phase One", "Mamiya",     "KODAK",     "EASTMAN KODAK", "Leaf",     "SIGMA"};

bool tiffLooksLikeRaw(const QByteArray& b)
{
    if (b.size() < 16)
        return false;
    if (b[8] == 'C' && b[9] == 'R')  // Canon's CR2 mark after the header
        return true;
    const bool little = b[0] == 'I';
    auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(b.constData() + at) : qFromBigEndian<quint16>(b.constData() + at);
    };
    auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(b.constData() + at) : qFromBigEndian<quint32>(b.constData() + at);
    };
    const quint32 ifd = u32(4);
    if (ifd < 8 || qint64(ifd) + 2 > b.size())
        return false;
    const int entries = u16(ifd);
    for (int i = 0; i < entries; ++i) {
        const qint64 at = qint64(ifd) + 2 + 12 * qint64(i);
        if (at + 12 > b.size())
            return false;
        const quint16 tag = u16(at);
        if (tag == 0xC612)  // DNGVersion
            return true;
        if (tag != 0x010F || u16(at + 2) != 2)  // Make, ASCII
            continue;
        const quint32 count = u32(at + 4);
        const qint64 from = count <= 4 ? at + 8 : qint64(u32(at + 8));
        if (count == 0 || from + count > b.size())
            continue;
        const QByteArray make = b.mid(from, count).trimmed();
        for (const char* maker : kRawMakers)
            if (make.startsWith(maker))
                return true;
    }
    return false;
}

// LibRaw with our limits: its own memory limit at the decoding limit, data errors counted
// instead of printed, and the work's cancel asked at each stage.
class Raw : public LibRaw {
public:
    Raw()
    {
        imgdata.params.max_raw_memory_mb = unsigned(qMax<qint64>(1, decodedpicture::limitBytes() >> 20));
        imgdata.params.use_camera_wb = 1;
        imgdata.params.output_bps = 8;
        imgdata.params.output_color = 1;  // sRGB
        set_dataerror_handler(&Raw::dataError, this);
        set_progress_handler(&Raw::progress, this);
    }
    ~Raw() override { recycle(); }
    bool damaged = false;
    bool cancelled = false;
    std::unique_ptr<RawFileStream> stream;
    // Where the sensor data ends, as far as the headers tell (0: unknown).
    qint64 dataEnd()
    {
        const auto& unpacker = get_internal_data_pointer()->unpacker_data;
        return unpacker.data_size ? qint64(unpacker.data_offset) + qint64(unpacker.data_size) : 0;
    }

private:
    static void dataError(void* self, const char*, const int) { static_cast<Raw*>(self)->damaged = true; }
    static int progress(void* self, enum LibRaw_progress, int, int)
    {
        if (!decodeCancelled())
            return 0;
        static_cast<Raw*>(self)->cancelled = true;
        return 1;
    }
};

VbError failureOf(int code, const Raw& raw)
{
    if (raw.cancelled || code == LIBRAW_CANCELLED_BY_CALLBACK || decodeCancelled())
        return decodeCancelledError();
    switch (code) {
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_TOO_BIG:
    case LIBRAW_MEMPOOL_OVERFLOW: return VbError::fromNumber(vberr::kOutOfMemory);
    default: return invalidPicture();
    }
}

// Where LibRaw reads a RAW: bytes in memory, or a file it reads only where it asks.
struct Source {
    const QByteArray* bytes = nullptr;
    int fd = -1;
    qint64 size = 0;
    // Bytes held in memory beside the picture.
    qint64 held() const { return bytes ? size : 0; }
};

int openIn(Raw& raw, const Source& source)
{
    if (source.bytes)  // LibRaw only reads the buffer
        return raw.open_buffer(const_cast<char*>(source.bytes->constData()), size_t(source.size));
    raw.stream = std::make_unique<RawFileStream>(source.fd, source.size);
    return raw.open_datastream(raw.stream.get());
}

Result<std::unique_ptr<Raw>> openRaw(const Source& source)
{
    std::unique_ptr<Raw> raw;
    try {
        raw = std::make_unique<Raw>();
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    const int code = openIn(*raw, source);
    if (code != LIBRAW_SUCCESS)
        return failureOf(code, *raw);
    if (raw->damaged || raw->dataEnd() > source.size || raw->imgdata.sizes.width == 0 || raw->imgdata.sizes.height == 0)
        return invalidPicture();
    return raw;
}

// The developed size, upright, of a file `raw` has just opened (it is good for the embedded
// preview afterwards, not for a development).
QSize developedSize(Raw& raw)
{
    if (raw.adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return QSize();
    return QSize(raw.imgdata.sizes.iwidth, raw.imgdata.sizes.iheight);
}

// LibRaw's flip code (dcraw's): 4 transposes, 2 turns upside down, 1 mirrors left to right.
QImage turned(const QImage& image, int flip)
{
    if ((flip & 7) == 0)
        return image;
    const int w = image.width(), h = image.height();
    QImage out = decodedpicture::newPicture((flip & 4) ? QSize(h, w) : QSize(w, h), image.format());
    if (out.isNull())
        throw std::bad_alloc();
    for (int row = 0; row < out.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col) {
            int r = row, c = col;
            if (flip & 4)
                std::swap(r, c);
            if (flip & 2)
                r = h - 1 - r;
            if (flip & 1)
                c = w - 1 - c;
            line[col] = reinterpret_cast<const QRgb*>(image.constScanLine(r))[c];
        }
    }
    return out;
}

// The embedded preview upright, covering `need` (upright) when the decoder can reduce it; null
// when there is none we read. Error 481 when it is cut short. `raw` has told its developed
// size (developedSize).
Result<QImage> embeddedPreview(Raw& raw, QSize need, qint64 byteLimit, DecodeBudget* budget)
{
    if (raw.unpack_thumb() != LIBRAW_SUCCESS)
        return raw.cancelled ? Result<QImage>(decodeCancelledError()) : Result<QImage>(QImage());
    const libraw_thumbnail_t& thumb = raw.imgdata.thumbnail;
    const int flip = raw.imgdata.sizes.flip;
    QImage upright;
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG && thumb.thumb && thumb.tlength > 0) {
        const QByteArray jpeg = QByteArray::fromRawData(thumb.thumb, qsizetype(thumb.tlength));
        if (!jpegLooksComplete(jpeg))
            return invalidPicture();
        const QSize stored = (flip & 4) ? need.transposed() : need;
        auto decoded =
            JpegDecoder::decode(jpeg,
                                {[stored](QSize whole) { return stored.isValid() ? stored.boundedTo(whole) : whole; },
                                 QSize(), byteLimit, budget});
        if (!decoded)
            return decoded.error();
        upright = *decoded;
    } else if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP && thumb.thumb && thumb.tcolors == 3) {
        const QSize size(thumb.twidth, thumb.theight);
        if (size.isEmpty() || qint64(thumb.tlength) < qint64(size.width()) * size.height() * 3)
            return invalidPicture();
        upright = QImage(reinterpret_cast<const uchar*>(thumb.thumb), size.width(), size.height(), size.width() * 3,
                         QImage::Format_RGB888)
                      .convertToFormat(QImage::Format_RGB32);
    } else {
        return QImage();
    }
    try {
        const QImage turnedPreview = turned(upright, flip);
        // A preview the camera stored upright already keeps its shape: the turn would be twice.
        const bool portrait = raw.imgdata.sizes.iheight > raw.imgdata.sizes.iwidth;
        if ((turnedPreview.height() > turnedPreview.width()) == portrait || (flip & 4) == 0)
            return turnedPreview;
        return upright;
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
}

bool covers(QSize have, QSize need)
{
    return have.width() >= need.width() && have.height() >= need.height();
}

// The part of the picture in view, drawn from a preview stretched to the natural size: only the
// part is scaled, so a first look costs no more than the preview's decode.
QImage stretchedPart(const QImage& preview, QSize natural, QSize part)
{
    const QSize shown = part.isValid() ? part.boundedTo(natural) : natural;
    const double sx = double(preview.width()) / natural.width(), sy = double(preview.height()) / natural.height();
    const QRect from(0, 0, qMax(1, int(shown.width() * sx + 0.5)), qMax(1, int(shown.height() * sy + 0.5)));
    return preview.copy(from.intersected(preview.rect()))
        .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

using ProcessedImage = std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)>;

// The sensor data developed with LibRaw's defaults (camera white balance, sRGB, 8 bits), at half
// size when `half`. The budget holds LibRaw's buffers and ours before any of them exists.
Result<QImage> develop(const Source& source, QSize natural, bool half, qint64 byteLimit, DecodeBudget* budget)
{
    auto opened = openRaw(source);
    if (!opened)
        return opened.error();
    Raw& raw = **opened;
    raw.imgdata.params.half_size = half ? 1 : 0;
    const QSize out = half ? QSize((natural.width() + 1) / 2, (natural.height() + 1) / 2) : natural;
    if (const Status fits = decodedpicture::checkSize(out, source.held()); !fits)
        return fits.error();
    if (byteLimit > 0 && decodedpicture::bytesOf(out) > byteLimit)
        return VbError::fromNumber(vberr::kOutOfMemory);
    const auto& sizes = raw.imgdata.sizes;
    const qint64 sensor = qint64(sizes.raw_width) * sizes.raw_height * 2 * qMax(1, int(raw.imgdata.idata.colors));
    const qint64 working = qint64(half ? out.width() : sizes.width) * (half ? out.height() : sizes.height) * 8;
    const qint64 output = qint64(out.width()) * out.height() * 3;
    DecodeBudget::Hold hold = decodedpicture::reserve(budget, out, sensor + working + output);
    if (decodeCancelled())
        return decodeCancelledError();

    int code = raw.unpack();
    if (code != LIBRAW_SUCCESS)
        return failureOf(code, raw);
    if (raw.damaged)
        return invalidPicture();
    if (decodeCancelled())
        return decodeCancelledError();
    code = raw.dcraw_process();
    if (code != LIBRAW_SUCCESS)
        return failureOf(code, raw);
    if (raw.damaged)
        return invalidPicture();
    ProcessedImage developed(raw.dcraw_make_mem_image(&code), &LibRaw::dcraw_clear_mem);
    if (!developed)
        return failureOf(code, raw);
    raw.recycle();  // the sensor data and LibRaw's working picture go before ours is made
    if (developed->type != LIBRAW_IMAGE_BITMAP || developed->colors != 3 || developed->bits != 8
        || developed->width == 0 || developed->height == 0)
        return invalidPicture();
    const int width = developed->width, height = developed->height;
    QImage picture = decodedpicture::newPicture(QSize(width, height), QImage::Format_RGB32);
    if (picture.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    const uchar* from = developed->data;
    for (int row = 0; row < height; ++row) {
        if ((row & 63) == 0 && decodeCancelled())
            return decodeCancelledError();
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int col = 0; col < width; ++col, from += 3)
            line[col] = qRgb(from[0], from[1], from[2]);
    }
    developed.reset();
    return decodedpicture::finished(std::move(picture), QColorSpace(QColorSpace::SRgb));
}

Result<QImage> decodeFrom(const Source& source, const rawpicture::Request& request, QSize* natural)
{
    QSize whole;
    QImage look;
    {
        auto opened = openRaw(source);
        if (!opened)
            return opened.error();
        Raw& raw = **opened;
        whole = developedSize(raw);
        if (whole.isEmpty())
            return invalidPicture();
        if (decodeCancelled())
            return decodeCancelledError();
        QSize need = whole;
        if (request.wanted)
            need = request.wanted(whole).boundedTo(whole);
        else if (request.topLeft.isValid())
            need = request.topLeft.boundedTo(whole);
        auto shown = embeddedPreview(raw, request.quickLook ? QSize() : need, request.byteLimit, request.budget);
        if (!shown)
            return shown.error();
        look = *shown;
        if (natural)
            *natural = whole;
        if (!look.isNull() && request.quickLook && request.topLeft.isValid() && !covers(look.size(), whole))
            return stretchedPart(look, whole, request.topLeft);
        if (!look.isNull() && covers(look.size(), need)) {
            if (request.wanted)
                return look;
            // A preview as big as the development stands in for it, at the natural size.
            if (const Status fits = decodedpicture::checkSize(whole, source.held()); !fits)
                return fits.error();
            try {
                QImage picture = look.size() == whole ? look : halftoneScaled(look, whole);
                if (request.topLeft.isValid())
                    picture = picture.copy(QRect(QPoint(0, 0), request.topLeft.boundedTo(whole)));
                return picture.convertToFormat(QImage::Format_RGB32);
            } catch (const std::bad_alloc&) {
                return VbError::fromNumber(vberr::kOutOfMemory);
            }
        }
    }
    look = QImage();  // the development needs the memory
    const bool half =
        request.wanted && covers(QSize(whole.width() / 2, whole.height() / 2), request.wanted(whole).boundedTo(whole));
    auto developed = develop(source, whole, half, request.byteLimit, request.budget);
    if (!developed)
        return developed.error();
    // One natural size through every way in: a development that disagrees with the headers
    // (or falls short of what was asked) is refused.
    if (half ? !covers(developed->size(), request.wanted(whole).boundedTo(whole)) : developed->size() != whole)
        return invalidPicture();
    if (request.topLeft.isValid() && !request.wanted)
        return developed->copy(QRect(QPoint(0, 0), request.topLeft.boundedTo(developed->size())));
    return developed;
}

}  // namespace

namespace rawpicture {

bool looksLikeRaw(const QByteArray& b)
{
    auto starts = [&](const char* magic, int n) { return b.size() >= n && memcmp(b.constData(), magic, n) == 0; };
    if (starts("FUJIFILMCCD-RAW", 15))
        return true;
    if (starts("IIRO", 4) || starts("IIRS", 4) || starts("MMOR", 4))  // Olympus ORF
        return true;
    if (starts("IIU\0", 4))  // Panasonic RW2
        return true;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return tiffLooksLikeRaw(b);
    const QByteArrayList brands = ftypBrands(b);
    return !brands.isEmpty() && brands.first() == "crx ";  // Canon CR3
}

bool recognised(const QByteArray& bytes)
{
    Raw raw;
    return openIn(raw, Source{&bytes, -1, bytes.size()}) != LIBRAW_FILE_UNSUPPORTED;
}

bool recognisedFile(int fd, qint64 size)
{
    Raw raw;
    return openIn(raw, Source{nullptr, fd, size}) != LIBRAW_FILE_UNSUPPORTED;
}

QSize size(const QByteArray& bytes)
{
    auto raw = openRaw(Source{&bytes, -1, bytes.size()});
    return raw ? developedSize(**raw) : QSize();
}

QImage preview(const QByteArray& bytes)
{
    auto raw = openRaw(Source{&bytes, -1, bytes.size()});
    if (!raw)
        return QImage();
    auto shown = embeddedPreview(**raw, QSize(), 0, nullptr);
    return shown ? *shown : QImage();
}

Result<QImage> decode(const QByteArray& bytes, const Request& request, QSize* natural)
{
    return decodeFrom(Source{&bytes, -1, bytes.size()}, request, natural);
}

Result<QImage> decodeFile(int fd, qint64 size, const Request& request, QSize* natural)
{
    return decodeFrom(Source{nullptr, fd, size}, request, natural);
}

}  // namespace rawpicture
