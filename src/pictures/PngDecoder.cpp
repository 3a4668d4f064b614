#include "pictures/PngDecoder.h"

#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"

#include <QColorSpace>
#include <QPointF>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace {

VbError invalidPicture()
{
    return VbError::fromNumber(vberr::kInvalidPicture);
}
VbError outOfMemory()
{
    return VbError::fromNumber(vberr::kOutOfMemory);
}

// The biggest chunk libpng may allocate for (an ICC profile, once inflated). Real profiles are
// well under a megabyte; a bigger one is dropped, as a damaged one is.
constexpr png_alloc_size_t kChunkBytesMax = png_alloc_size_t(8) << 20;

// Chunks that change nothing of the pixels or their colours: passed over (their checksums still
// checked), never stored nor inflated.
constexpr png_byte kIgnoredChunks[] = "bKGD\0eXIf\0hIST\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0tEXt\0tIME\0zTXt";

struct Source {
    const png_byte* data;
    size_t size;
    size_t at;
};

void readSource(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

[[noreturn]] void jumpOut(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void stayQuiet(png_structp, png_const_charp) {}

// libpng calls this after every row (of every pass): a decode whose work was cancelled leaves
// there as from an error.
void checkCancelled(png_structp png, png_uint_32, int)
{
    if (decodeStopped())
        png_error(png, "stopped");
}

// libpng's two structures, destroyed whatever way the decode ends.
struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What the chunks before the pixels say.
struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
    bool transparentColour = false;  // a tRNS chunk: palette entries or one colour
    bool srgb = false;
    png_bytep icc = nullptr;  // owned by the info structure
    png_uint_32 iccLength = 0;
    double gamma = 0;  // the file's encoding gamma; 0 when none
    bool chromaticities = false;
    double white[2]{}, red[2]{}, green[2]{}, blue[2]{};
};

// libpng reports a failure by jumping back to its setjmp: these frames hold only plain data,
// so nothing needing destruction is skipped on the way.
bool readHeader(png_structp png, png_infop info, Header* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int interlace = PNG_INTERLACE_NONE;
    png_get_IHDR(png, info, &header->width, &header->height, &header->depth, &header->colourType, &interlace, nullptr,
                 nullptr);
    header->interlaced = interlace != PNG_INTERLACE_NONE;
    header->transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header->srgb = png_get_valid(png, info, PNG_INFO_sRGB) != 0;
    if (png_get_valid(png, info, PNG_INFO_iCCP)) {
        png_charp name = nullptr;
        int compression = 0;
        png_get_iCCP(png, info, &name, &compression, &header->icc, &header->iccLength);
    }
    if (png_get_valid(png, info, PNG_INFO_gAMA))
        png_get_gAMA(png, info, &header->gamma);
    if (png_get_valid(png, info, PNG_INFO_cHRM)) {
        header->chromaticities = true;
        png_get_cHRM(png, info, &header->white[0], &header->white[1], &header->red[0], &header->red[1],
                     &header->green[0], &header->green[1], &header->blue[0], &header->blue[1]);
    }
    return true;
}

// The colour bytes of a pixel in QImage's 32-bit formats, as memory holds them.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kFirstColourByte = 0;  // B, G, R, then alpha or filler
#else
constexpr int kFirstColourByte = 1;  // alpha or filler, then R, G, B
#endif

void applyCurve(png_structp png, png_row_infop row, png_bytep data)
{
    const auto* curve = static_cast<const png_byte*>(png_get_user_transform_ptr(png));
    data += kFirstColourByte;
    for (png_uint_32 x = 0; x < row->width; ++x, data += 4) {
        data[0] = curve[data[0]];
        data[1] = curve[data[1]];
        data[2] = curve[data[2]];
    }
}

// Every kind of file comes out as 8-bit R, G, B and, with `alpha`, A samples. libpng expands a
// transparent colour before it reduces 16-bit samples, so the colour is matched on all 16 bits.
// An interlaced file's passes go straight into the picture, so libpng also puts the samples in
// the memory order of QImage's 32-bit formats and takes them through `curve` (when there is one).
bool startPixels(png_structp png, png_infop info, const Header& header, bool alpha, const png_byte* curve,
                 size_t* rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (header.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (header.transparentColour)
        png_set_tRNS_to_alpha(png);
    if (!(header.colourType & PNG_COLOR_MASK_COLOR)) {
        if (header.depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (header.depth == 16)
        png_set_scale_16(png);  // rounds, as a 16-bit QImage's conversion to 8 bits does
    if (!header.interlaced) {
        png_read_update_info(png, info);
        *rowBytes = png_get_rowbytes(png, info);
        return true;
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    if (curve) {
        png_set_read_user_transform_fn(png, applyCurve);
        png_set_user_transform_info(png, const_cast<png_byte*>(curve), 0, 0);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

// One row of R, G, B (and A) samples as 32-bit pixels, through `curve` when there is one: a
// single pass over the row while it is in cache.
template <bool Alpha, bool Curve>
void toPixels(const png_byte* in, QRgb* out, int width, const png_byte* curve)
{
    constexpr int step = Alpha ? 4 : 3;
    for (int x = 0; x < width; ++x, in += step) {
        const int r = Curve ? curve[in[0]] : in[0];
        const int g = Curve ? curve[in[1]] : in[1];
        const int b = Curve ? curve[in[2]] : in[2];
        out[x] = qRgba(r, g, b, Alpha ? in[3] : 255);
    }
}

// The rows of a file that is not interlaced, each through `row` into the picture's line, then the
// chunks up to the end chunk, so a file cut anywhere before its end fails.
bool readRows(png_structp png, png_bytep row, QImage* image, bool alpha, const png_byte* curve)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const auto convert = alpha ? (curve ? toPixels<true, true> : toPixels<true, false>)
                               : (curve ? toPixels<false, true> : toPixels<false, false>);
    for (int y = 0; y < image->height(); ++y) {
        png_read_row(png, row, nullptr);
        convert(row, reinterpret_cast<QRgb*>(image->scanLine(y)), image->width(), curve);
    }
    png_read_end(png, nullptr);
    return true;
}

// The pixels, every pass of an interlaced file into the whole picture, then the chunks up to
// the end chunk.
bool readPixels(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool hasSrgbPrimaries(const Header& header)
{
    if (!header.chromaticities)
        return true;
    const double srgb[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const double chrm[8] = {header.white[0], header.white[1], header.red[0],  header.red[1],
                            header.green[0], header.green[1], header.blue[0], header.blue[1]};
    for (int i = 0; i < 8; ++i)
        if (qAbs(chrm[i] - srgb[i]) > 0.0005)
            return false;
    return true;
}

// An 8-bit sample of a file with gamma `fileGamma` and sRGB's primaries, as sRGB.
void fillCurve(double fileGamma, png_byte* curve)
{
    for (int v = 0; v < 256; ++v) {
        const double linear = std::pow(v / 255.0, 1.0 / fileGamma);
        const double srgb = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        curve[v] = png_byte(std::lround(qBound(0.0, srgb, 1.0) * 255));
    }
}

// The colours the chunks describe, in the order of precedence the PNG format gives them;
// nothing (sRGB) when they say nothing usable. The profile goes on as it is, whatever its kind.
// A gamma of 1/2.2 with sRGB's primaries is how many writers (ImageMagick among them) mark sRGB;
// another gamma with those primaries sets `*curveGamma` instead: one curve per channel, applied
// while decoding rather than by a conversion pass afterwards.
ColourSource colourSourceOf(const Header& header, double* curveGamma)
{
    if (header.srgb)
        return ColourSource();
    if (header.icc && header.iccLength > 0)
        return ColourSource::profile(
            QByteArray(reinterpret_cast<const char*>(header.icc), qsizetype(header.iccLength)));
    if (header.gamma > 0 && hasSrgbPrimaries(header)) {
        if (qAbs(header.gamma * 2.2 - 1) > 0.005)
            *curveGamma = header.gamma;
        return ColourSource();
    }
    if (header.gamma > 0) {
        const float transfer = float(1.0 / header.gamma);
        if (header.chromaticities) {
            const QColorSpace chrm(QPointF(header.white[0], header.white[1]), QPointF(header.red[0], header.red[1]),
                                   QPointF(header.green[0], header.green[1]), QPointF(header.blue[0], header.blue[1]),
                                   QColorSpace::TransferFunction::Gamma, transfer);
            if (chrm.isValid())
                return ColourSource::described(chrm);
        }
        return ColourSource::described(
            QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, transfer));
    }
    return ColourSource();
}

}  // namespace

Result<QImage> PngDecoder::decode(const QByteArray& bytes, DecodeBudget* budget, qint64 byteLimit)
{
    Reading reading;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOut, stayQuiet);
    if (!reading.png)
        return outOfMemory();
    reading.info = png_create_info_struct(reading.png);
    if (!reading.info)
        return outOfMemory();
    Source source{reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()), 0};
    png_set_read_fn(reading.png, &source, readSource);
    // The size is judged by our own check below, before anything of that size exists.
    png_set_user_limits(reading.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(reading.png, kChunkBytesMax);
    png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof kIgnoredChunks / 5));
    png_set_read_status_fn(reading.png, checkCancelled);

    Header header;
    if (!readHeader(reading.png, reading.info, &header))
        return invalidPicture();
    const QSize size(int(header.width), int(header.height));
    if (const Status fits = decodedpicture::checkSize(size, bytes.size()); !fits)
        return fits.error();
    if (byteLimit > 0 && decodedpicture::bytesOf(size) > byteLimit)
        return outOfMemory();

    const bool alpha = (header.colourType & PNG_COLOR_MASK_ALPHA) || header.transparentColour;
    double curveGamma = 0;
    const ColourSource colours = colourSourceOf(header, &curveGamma);
    png_byte curve[256];
    if (curveGamma > 0)
        fillCurve(curveGamma, curve);
    size_t rowBytes = 0;
    if (!startPixels(reading.png, reading.info, header, alpha, curveGamma > 0 ? curve : nullptr, &rowBytes))
        return invalidPicture();
    if (rowBytes != size_t(size.width()) * (alpha || header.interlaced ? 4 : 3))
        return invalidPicture();  // never write rows wider than asked for

    // Decoded straight into 32-bit pixels and converted in place: the picture is all it holds.
    const DecodeBudget::Hold hold = decodedpicture::reserve(budget, size);
    if (decodeStopped())
        return decodeStoppedError();
    QImage image;
    std::vector<png_bytep> rows;  // interlaced: every line of the picture
    std::vector<png_byte> row;    // else: the samples of one row
    try {
        image = decodedpicture::newPicture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return outOfMemory();
        if (header.interlaced)
            rows.resize(size_t(size.height()));
        else
            row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    const decodedpicture::PageFiller filler(image);
    if (header.interlaced) {
        for (int y = 0; y < size.height(); ++y)
            rows[size_t(y)] = image.scanLine(y);
        if (!readPixels(reading.png, rows.data()))
            return decodeStopped() ? decodeStoppedError() : invalidPicture();
    } else if (!readRows(reading.png, row.data(), &image, alpha, curveGamma > 0 ? curve : nullptr)) {
        return decodeStopped() ? decodeStoppedError() : invalidPicture();
    }
    if (decodeStopped())
        return decodeStoppedError();
    return decodedpicture::finished(std::move(image), colours);
}
