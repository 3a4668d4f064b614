#include "pictures/formats/AvifDecoder.h"

#include "pictures/VbError.h"
#include "pictures/formats/NclxColorSpace.h"

#include <avif/avif.h>

#include <QTransform>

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

QColorSpace colourSpaceOf(const avifImage* image)
{
    if (image->icc.size > 0)
        return QColorSpace::fromIccProfile(
            QByteArray::fromRawData(reinterpret_cast<const char*>(image->icc.data), qsizetype(image->icc.size)));
    return nclxColorSpace(image->colorPrimaries, image->transferCharacteristics);
}

// clap, then irot, then imir: the order the HEIF rules fix for these properties.
QImage transformed(QImage image, const avifImage* source)
{
    if (source->transformFlags & AVIF_TRANSFORM_CLAP) {
        avifCropRect crop{};
        avifDiagnostics diag{};
        if (avifCropRectConvertCleanApertureBox(&crop, &source->clap, source->width, source->height,
                                                source->yuvFormat, &diag))
            image = image.copy(int(crop.x), int(crop.y), int(crop.width), int(crop.height));
    }
    if ((source->transformFlags & AVIF_TRANSFORM_IROT) && source->irot.angle % 4 != 0)
        image = image.transformed(QTransform().rotate(-90.0 * (source->irot.angle % 4)));  // anti-clockwise
    if (source->transformFlags & AVIF_TRANSFORM_IMIR)
        image = source->imir.mode == 0 ? image.mirrored(false, true) : image.mirrored(true, false);
    return image;
}

}  // namespace

Decoded AvifDecoder::decode(const QByteArray& bytes, PictureDecodeHost& host)
{
    std::unique_ptr<avifDecoder, DecoderFreer> decoder(avifDecoderCreate());
    if (!decoder)
        return Decoded::failed(vberr::kOutOfMemory);
    // libavif's own limit, as a side: the same area as ours.
    decoder->imageSizeLimit = uint32_t(qMin<qint64>(host.limitBytes() / 4, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    // Files of older encoders lack properties the strict rules ask for; browsers show them.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    avifResult result = avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                                               size_t(bytes.size()));
    if (result == AVIF_RESULT_OK)
        result = avifDecoderParse(decoder.get());
    if (result != AVIF_RESULT_OK)
        return failure(result, decoder.get());
    const avifImage* header = decoder->image;
    if (const int refused = host.check(QSize(int(qMin<uint32_t>(header->width, INT_MAX)),
                                             int(qMin<uint32_t>(header->height, INT_MAX)))))
        return Decoded::failed(refused);
    host.reserve(QSize(int(header->width), int(header->height)));
    result = avifDecoderNextImage(decoder.get());
    if (result != AVIF_RESULT_OK)
        return failure(result, decoder.get());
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
        image = transformed(std::move(image), frame);
        const QSize natural = image.size();
        return Decoded{std::move(image), colourSpaceOf(frame), natural, 0};
    } catch (const std::bad_alloc&) {
        return Decoded::failed(vberr::kOutOfMemory);
    }
}
