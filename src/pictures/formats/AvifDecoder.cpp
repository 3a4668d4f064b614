#include "pictures/formats/AvifDecoder.h"

#include "pictures/VbError.h"
#include "pictures/formats/HeifItems.h"
#include "pictures/formats/HeifWork.h"
#include "pictures/formats/NclxColorSpace.h"

#include <avif/avif.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct DecoderFreer {
    void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};

using Decoded = PictureFormats::Decoded;

Decoded failure(avifResult result, const avifDecoder* decoder)
{
    // libavif refuses a size over its limit (the same as ours) while it parses, as a parse
    // failure; only its diagnostic tells it from a damaged file.
    const bool tooBig = strstr(decoder->diag.error, "dimensions are too large") != nullptr;
    return Decoded::failed(result == AVIF_RESULT_OUT_OF_MEMORY || tooBig ? vberr::kOutOfMemory
                                                                         : vberr::kInvalidPicture);
}

ColourSource colourSourceOf(const avifImage* image)
{
    if (image->icc.size > 0)
        return ColourSource::profile(
            QByteArray(reinterpret_cast<const char*>(image->icc.data), qsizetype(image->icc.size)));
    return ColourSource::described(nclxColorSpace(image->colorPrimaries, image->transferCharacteristics));
}

HeifItems::CleanAperture apertureOf(const avifCleanApertureBox& clap)
{
    // The offsets are signed fractions stored in unsigned fields.
    return HeifItems::CleanAperture{clap.widthN,
                                    clap.widthD,
                                    clap.heightN,
                                    clap.heightD,
                                    int32_t(clap.horizOffN),
                                    clap.horizOffD,
                                    int32_t(clap.vertOffN),
                                    clap.vertOffD};
}

// The picture's transforms as HEIF properties.
HeifItems::Item transformsOf(const avifImage* image)
{
    HeifItems::Item item;
    if (image->transformFlags & AVIF_TRANSFORM_CLAP)
        item.clap = apertureOf(image->clap);
    if (image->transformFlags & AVIF_TRANSFORM_IROT)
        item.irot = image->irot.angle % 4;
    if (image->transformFlags & AVIF_TRANSFORM_IMIR)
        item.imir = image->imir.mode == 0 ? 0 : 1;
    return item;
}

// Bytes a pixel takes in the codec's planes: luma, chroma as subsampled, alpha; two bytes a
// sample past 8 bits.
double planeBytesPerPixel(const avifImage* image, bool alpha)
{
    double samples = 1.0;
    switch (image->yuvFormat) {
    case AVIF_PIXEL_FORMAT_YUV444: samples = 3.0; break;
    case AVIF_PIXEL_FORMAT_YUV422: samples = 2.0; break;
    case AVIF_PIXEL_FORMAT_YUV420: samples = 1.5; break;
    default: samples = 1.0; break;
    }
    if (alpha)
        samples += 1.0;
    return samples * (image->depth > 8 ? 2 : 1);
}

// Each coded picture keeps a dav1d decoder of its own until the decode ends (about 0.4 MB each
// measured on a 32 x 32 grid of 128-pixel cells), beside its planes and libavif's copy of them.
constexpr qint64 kCodecStateBytes = qint64(512) << 10;

using DecoderPtr = std::unique_ptr<avifDecoder, DecoderFreer>;

DecoderPtr parsed(const QByteArray& bytes, qint64 limitBytes, avifResult* result)
{
    DecoderPtr decoder(avifDecoderCreate());
    if (!decoder) {
        *result = AVIF_RESULT_OUT_OF_MEMORY;
        return decoder;
    }
    // libavif's own limit, as a side: the same area as ours.
    decoder->imageSizeLimit = uint32_t(qMin<qint64>(limitBytes / 4, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    // Files of older encoders lack properties the strict rules ask for; browsers show them.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    *result = avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     size_t(bytes.size()));
    if (*result == AVIF_RESULT_OK)
        *result = avifDecoderParse(decoder.get());
    return decoder;
}

}  // namespace

QSize AvifDecoder::size(const QByteArray& bytes)
{
    avifResult result = AVIF_RESULT_OK;
    DecoderPtr decoder = parsed(bytes, qint64(AVIF_DEFAULT_IMAGE_SIZE_LIMIT) * 4, &result);
    if (result != AVIF_RESULT_OK)
        return QSize();
    const avifImage* header = decoder->image;
    const QSize stored(int(qMin<uint32_t>(header->width, INT_MAX)), int(qMin<uint32_t>(header->height, INT_MAX)));
    return HeifItems::transformedSize(transformsOf(header), stored);
}

Decoded AvifDecoder::decode(const QByteArray& bytes, PictureDecodeHost& host)
{
    // What the primary picture costs, weighed before libavif makes a codec for every cell.
    HeifWork work;
    const std::optional<HeifItems> items = HeifItems::parse(bytes);
    const bool itemPicture = items && items->item(items->primary());
    if (itemPicture)
        if (const int refused = HeifWork::weigh(*items, host.limitBytes() / 4, &work))
            return Decoded::failed(refused);

    avifResult result = AVIF_RESULT_OK;
    DecoderPtr decoder = parsed(bytes, host.limitBytes(), &result);
    if (!decoder)
        return Decoded::failed(vberr::kOutOfMemory);
    if (result != AVIF_RESULT_OK)
        return failure(result, decoder.get());
    const avifImage* header = decoder->image;
    const QSize stored(int(qMin<uint32_t>(header->width, INT_MAX)), int(qMin<uint32_t>(header->height, INT_MAX)));
    if (const int refused = host.check(stored))
        return Decoded::failed(refused);
    if (!itemPicture) {  // a sequence: its first frame
        work.codedPictures = 1;
        work.codedPixels = qint64(stored.width()) * stored.height();
    }
    // The cells' planes and libavif's picture of them all, a codec for each cell, and the copy a
    // clean aperture, turn or mirror makes of the picture.
    const double perPixel = planeBytesPerPixel(header, decoder->alphaPresent);
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const bool transformed = header->transformFlags & (AVIF_TRANSFORM_CLAP | AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR);
    const qint64 codecBytes = qint64(perPixel * double(work.codedPixels + pixels))
        + work.codedPictures * kCodecStateBytes + (transformed ? pixels * 4 : 0);
    if (const int refused = host.reserve(stored, codecBytes))
        return Decoded::failed(refused);
    // libavif 0.11 decodes a picture in one call that cannot be stopped: asked around it.
    if (host.cancelled())
        return Decoded::failed(vberr::kCancel);
    result = avifDecoderNextImage(decoder.get());
    if (result != AVIF_RESULT_OK)
        return failure(result, decoder.get());
    if (host.cancelled())
        return Decoded::failed(vberr::kCancel);
    const avifImage* frame = decoder->image;
    try {
        const bool alpha = frame->alphaPlane != nullptr;
        QImage image(int(frame->width), int(frame->height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return Decoded::failed(vberr::kOutOfMemory);
        // QImage's 32-bit pixels are 0xAARRGGBB words.
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, frame);
        rgb.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_ARGB;
        rgb.depth = 8;
        rgb.pixels = image.bits();
        rgb.rowBytes = uint32_t(image.bytesPerLine());
        result = avifImageYUVToRGB(frame, &rgb);
        if (result != AVIF_RESULT_OK)
            return failure(result, decoder.get());
        // libavif 0.11 converts only apertures whose edges fall on chroma samples; every one
        // is cut here, exactly from its fractions.
        image = HeifItems::transformed(std::move(image), transformsOf(frame));
        if (image.isNull())
            return Decoded::failed(vberr::kInvalidPicture);
        const QSize natural = image.size();
        return Decoded{std::move(image), colourSourceOf(frame), natural, 0};
    } catch (const std::bad_alloc&) {
        return Decoded::failed(vberr::kOutOfMemory);
    }
}
