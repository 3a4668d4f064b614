#include "pictures/JpegDecoder.h"

#include "pictures/ColourBands.h"
#include "pictures/ColourConversion.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"

#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr J_COLOR_SPACE kRgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
// Rows handed to libjpeg at a time: fewer calls, and a scratch band that stays in the cache.
constexpr int kBand = 16;

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf bail;
    // Warnings that the picture is not all there: libjpeg fills what is missing with grey and
    // carries on.
    int damaged;
    bool stopped;  // cancelled, or past its processor time
    bool tooManyScans;
};

[[noreturn]] void bailOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Errors*>(info->err)->bail, 1);
}

// Replaces libjpeg's default, which prints the first warning to stderr. Only data ending early
// counts: stray bytes between markers are common in camera files, and a bad Huffman code is only
// reported when it falls near the end of the data (libjpeg-turbo's fast path zeroes it quietly).
void countWarning(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF: ++reinterpret_cast<Errors*>(info->err)->damaged; break;
    default: break;
    }
}

// More scans than this are refused, the limit libjpeg-turbo's own tools set: every scan walks the
// coefficients of the whole picture again, so a few kilobytes of repeated scans cost minutes.
// Real progressive files have about ten.
constexpr int kMostScans = 500;

// libjpeg reports progress between scanlines, and between rows of blocks while it gathers the
// scans of a progressive file into its coefficients before the first row comes out: a decode
// whose work was cancelled, that passed its processor time or its scans, leaves there as from an
// error.
void checkStopped(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
        errors->tooManyScans = true;
        std::longjmp(errors->bail, 1);
    }
    if (!decodeStopped())
        return;
    errors->stopped = true;
    std::longjmp(errors->bail, 1);
}

int failureNumber(const Errors& errors)
{
    if (errors.tooManyScans)
        return vberr::kInvalidPicture;
    if (errors.stopped)
        return vberr::kCancel;
    switch (errors.base.msg_code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: return vberr::kOutOfMemory;
    default: return vberr::kInvalidPicture;
    }
}

// Everything libjpeg touches lives here, outside the functions that call setjmp, so a longjmp
// out of libjpeg never skips a destructor.
struct Decompression {
    jpeg_decompress_struct info{};
    Errors errors{};
    jpeg_progress_mgr progress{};
    bool multipleScans = false;
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;

    Decompression()
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = bailOut;
        errors.base.emit_message = countWarning;
        progress.progress_monitor = checkStopped;
    }
    ~Decompression()
    {
        jpeg_destroy_decompress(&info);
        std::free(icc);
    }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;

    bool cmyk() const { return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK; }

    // The error of a step that failed with `number`.
    VbError error(int number) const
    {
        if (errors.tooManyScans)
            return VbError::withText(
                vberr::kInvalidPicture,
                QStringLiteral("La imagen no se puede leer: tiene más de %1 barridos JPEG.").arg(kMostScans));
        return number == vberr::kCancel ? decodeStoppedError() : VbError::fromNumber(number);
    }
};

// 0, or the error number.
int readHeader(Decompression& d, const QByteArray& bytes)
{
    if (setjmp(d.errors.bail))
        return failureNumber(d.errors);
    jpeg_create_decompress(&d.info);
    d.info.progress = &d.progress;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);  // EXIF
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);  // ICC profile
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return vberr::kInvalidPicture;
    d.multipleScans = jpeg_has_multiple_scans(&d.info);
    if (!jpeg_read_icc_profile(&d.info, &d.icc, &d.iccLength)) {
        d.icc = nullptr;
        d.iccLength = 0;
    }
    return 0;
}

// 0, or the error number. Four bytes a pixel: 32-bit RGB, grey included, or CMYK.
int prepareOutput(Decompression& d, J_COLOR_SPACE space)
{
    if (setjmp(d.errors.bail))
        return failureNumber(d.errors);
    d.info.out_color_space = space;
    jpeg_calc_output_dimensions(&d.info);
    return d.info.output_components == 4 ? 0 : vberr::kInvalidPicture;
}

// The orientation tag (0x0112) of IFD0 in an Exif APP1 segment: 1..8, or 1.
int exifOrientation(const jpeg_saved_marker_ptr markers)
{
    for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const uchar* tiff = m->data + 6;
        const quint32 size = m->data_length - 6;
        if (size < 8)
            return 1;
        const bool little = std::memcmp(tiff, "II*\0", 4) == 0;
        if (!little && std::memcmp(tiff, "MM\0*", 4) != 0)
            return 1;
        const auto u16 = [&](quint32 at) {
            return little ? qFromLittleEndian<quint16>(tiff + at) : qFromBigEndian<quint16>(tiff + at);
        };
        const auto u32 = [&](quint32 at) {
            return little ? qFromLittleEndian<quint32>(tiff + at) : qFromBigEndian<quint32>(tiff + at);
        };
        const quint32 ifd = u32(4);
        if (ifd > size - 2)
            return 1;
        const quint32 entries = u16(ifd);
        for (quint32 i = 0; i < entries; ++i) {
            const quint64 at = quint64(ifd) + 2 + quint64(i) * 12;
            if (at + 12 > size)
                return 1;
            if (u16(quint32(at)) == 0x0112) {
                const int value = u16(quint32(at) + 8);
                return value >= 1 && value <= 8 ? value : 1;
            }
        }
        return 1;  // only the first Exif segment counts
    }
    return 1;
}

bool turned(int orientation)
{
    return orientation >= 5;
}

QImage upright(QImage image, int orientation)
{
    switch (orientation) {
    case 2: return std::move(image).mirrored(true, false);
    case 3: return std::move(image).mirrored(true, true);
    case 4: return std::move(image).mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

// The coefficients libjpeg keeps of the whole picture, at any scale, when its scans come
// apart (progressive, or one component a scan): every block of every component, sampled.
qint64 coefficientBytes(const jpeg_decompress_struct& info)
{
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.num_components; ++c) {
        maxH = std::max(maxH, info.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, info.comp_info[c].v_samp_factor);
    }
    const auto up = [](qint64 n, qint64 multiple) { return (n + multiple - 1) / multiple * multiple; };
    qint64 total = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const qint64 h = info.comp_info[c].h_samp_factor, v = info.comp_info[c].v_samp_factor;
        const qint64 columns = up(qint64(info.image_width) * h, qint64(DCTSIZE) * maxH) / (qint64(DCTSIZE) * maxH);
        const qint64 rows = up(qint64(info.image_height) * v, qint64(DCTSIZE) * maxV) / (qint64(DCTSIZE) * maxV);
        total += up(columns, h) * up(rows, v) * DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    return total;
}

// CMYK from libjpeg, in place, to 32-bit RGB by the plain formula: only when no press profile
// can be read. Adobe's writers store the inks inverted (255 is no ink); YCCK is always theirs.
void cmykToRgb(uchar* pixels, int count, bool inverted)
{
    for (int i = 0; i < count; ++i, pixels += 4) {
        int c = pixels[0], m = pixels[1], y = pixels[2], k = pixels[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        const quint32 rgb = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
        std::memcpy(pixels, &rgb, 4);
    }
}

struct Target {
    uchar* first = nullptr;  // the picture's first row
    qsizetype stride = 0;
    int rows = 0;              // rows wanted, from the top
    int width = 0;             // pixels wanted of each row
    JDIMENSION cropWidth = 0;  // 0: whole rows, straight into the picture
    uchar* band = nullptr;     // with a crop: where libjpeg writes its wider rows
    bool cmyk = false;
    bool inverted = false;
    // Applied to each band as it comes: a small picture's at once, while its rows are still in
    // the cache, a big one's beside the decode.
    const ColourConversion* colours = nullptr;
    ColourBands* bands = nullptr;
};

// 0, or the error number.
int decodeRows(Decompression& d, const Target& t)
{
    if (setjmp(d.errors.bail))
        return failureNumber(d.errors);
    jpeg_start_decompress(&d.info);
    if (d.errors.damaged)
        return vberr::kInvalidPicture;
    if (t.cropWidth) {
        JDIMENSION x = 0, width = t.cropWidth;
        jpeg_crop_scanline(&d.info, &x, &width);
    }
    const qsizetype bandStride = qsizetype(d.info.output_width) * 4;
    JSAMPROW rows[kBand];
    while (d.info.output_scanline < JDIMENSION(t.rows)) {
        const int y = int(d.info.output_scanline);
        const int n = std::min(kBand, t.rows - y);
        for (int i = 0; i < n; ++i)
            rows[i] = t.band ? t.band + i * bandStride : t.first + (y + i) * t.stride;
        const int got = int(jpeg_read_scanlines(&d.info, rows, JDIMENSION(n)));
        if (got <= 0)
            return vberr::kInvalidPicture;
        for (int i = 0; i < got; ++i) {
            uchar* row = t.first + (y + i) * t.stride;
            if (t.band)
                std::memcpy(row, rows[i], size_t(t.width) * 4);
            if (t.cmyk && !*t.colours)
                cmykToRgb(row, t.width, t.inverted);
        }
        t.bands->add(t.first + y * t.stride, t.stride, t.width, got);
    }
    // A top-left part stops here; the rest of the file is never decoded.
    if (d.info.output_scanline == d.info.output_height)
        jpeg_finish_decompress(&d.info);
    return d.errors.damaged ? vberr::kInvalidPicture : 0;
}

}  // namespace

Result<QImage> JpegDecoder::decode(const QByteArray& bytes, const Request& request, QSize* natural)
{
    Decompression d;
    if (const int failed = readHeader(d, bytes))
        return d.error(failed);
    jpeg_decompress_struct& info = d.info;
    const int orientation = exifOrientation(info.marker_list);
    const QSize stored(int(info.image_width), int(info.image_height));
    const QSize whole = turned(orientation) ? stored.transposed() : stored;
    if (whole.isEmpty())
        return VbError::fromNumber(vberr::kInvalidPicture);
    if (natural)
        *natural = whole;

    // The smallest scale whose whole quotients still cover what is wanted.
    if (request.wanted) {
        QSize want = request.wanted(whole);
        if (turned(orientation))
            want.transpose();
        for (unsigned d8 : {8u, 4u, 2u}) {
            if (stored.width() / int(d8) >= qMax(1, want.width())
                && stored.height() / int(d8) >= qMax(1, want.height())) {
                info.scale_num = 1;
                info.scale_denom = d8;
                break;
            }
        }
    }
    const bool cmyk = d.cmyk();
    if (const int failed = prepareOutput(d, cmyk ? JCS_CMYK : kRgb32Layout))
        return d.error(failed);
    const QSize output(int(info.output_width), int(info.output_height));

    // A picture stored upright is decoded only as far as the part reaches; a turned or mirrored
    // one's top-left comes from another corner of the file, so it is cut once upright.
    QSize decoded = output;
    JDIMENSION cropWidth = 0;
    if (request.topLeft.isValid() && !request.wanted && orientation == 1) {
        decoded = output.boundedTo(request.topLeft);
        // One column of blocks beyond the part keeps its last column's chroma neighbours, so
        // the part's pixels are those of the whole decode.
        if (decoded.width() < output.width())
            cropWidth = JDIMENSION(std::min(output.width(), decoded.width() + DCTSIZE * info.max_h_samp_factor));
    }

    // What the decode holds at once: the picture (twice when it is turned into a new one; a
    // mirror is made in place) and, for a picture in several scans, libjpeg's coefficients of the
    // whole file.
    const qint64 coefficients = d.multipleScans ? coefficientBytes(info) : 0;
    const qint64 pictureBytes = decodedpicture::bytesOf(decoded);
    const qint64 beside = coefficients + (turned(orientation) ? pictureBytes : 0);
    if (const Status fits = decodedpicture::checkSize(decoded, bytes.size() + beside); !fits)
        return fits.error();
    if (request.byteLimit > 0 && pictureBytes + coefficients > request.byteLimit)
        return VbError::fromNumber(vberr::kOutOfMemory);
    // libjpeg refuses rather than allocating past what is left of the limit.
    info.mem->max_memory_to_use = long(decodedpicture::limitBytes() - pictureBytes);
    DecodeBudget::Hold hold = request.budget ? request.budget->reserve(pictureBytes + beside) : DecodeBudget::Hold();
    if (decodeStopped())
        return decodeStoppedError();

    QImage image;
    std::vector<uchar> band;
    try {
        image = decodedpicture::newPicture(decoded, QImage::Format_RGB32);
        if (cropWidth)
            band.resize(size_t(kBand) * cropWidth * 4);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    if (image.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);

    const decodedpicture::PageFiller filler(image);
    Target target;
    target.first = image.bits();
    target.stride = image.bytesPerLine();
    target.rows = decoded.height();
    target.width = decoded.width();
    target.cropWidth = cropWidth;
    target.band = cropWidth ? band.data() : nullptr;
    target.cmyk = cmyk;
    target.inverted = info.saw_Adobe_marker;
    ColourSource source;
    if (d.icc)
        source.icc = QByteArray(reinterpret_cast<const char*>(d.icc), int(d.iccLength));
    const ColourConversion colours = ColourConversion::of(source,
                                                          !cmyk                 ? ColourPixels::Rgb32
                                                              : target.inverted ? ColourPixels::AdobeCmyk
                                                                                : ColourPixels::Cmyk);
    target.colours = &colours;
    ColourBands bands(colours, image.sizeInBytes());
    target.bands = &bands;
    if (const int failed = decodeRows(d, target))
        return d.error(failed);
    bands.finish();

    // Turning and converting a big picture are long single steps: not for a result nobody takes.
    if (decodeStopped())
        return decodeStoppedError();
    if (orientation != 1) {
        try {
            image = upright(std::move(image), orientation);
        } catch (const std::bad_alloc&) {
            return VbError::fromNumber(vberr::kOutOfMemory);
        }
        if (image.isNull())
            return VbError::fromNumber(vberr::kOutOfMemory);
    }
    return decodedpicture::finished(std::move(image), ColourSource());
}
