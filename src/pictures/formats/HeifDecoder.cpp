#include "pictures/formats/HeifDecoder.h"

#include "pictures/VbError.h"
#include "pictures/formats/HeifItems.h"
#include "pictures/formats/HeifWork.h"
#include "pictures/formats/NclxColorSpace.h"

#include <libheif/heif.h>

#include <cmath>
#include <memory>
#include <new>

namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(const T*)>
struct ConstFreer {
    void operator()(T* p) const { Free(p); }
};
using Context = std::unique_ptr<heif_context, Freer<heif_context, heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, ConstFreer<heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, ConstFreer<heif_image, heif_image_release>>;
using Options = std::unique_ptr<heif_decoding_options, Freer<heif_decoding_options, heif_decoding_options_free>>;

using Decoded = PictureFormats::Decoded;

Decoded failure(const heif_error& error)
{
    const bool memory =
        error.code == heif_error_Memory_allocation_error || error.subcode == heif_suberror_Security_limit_exceeded;
    return Decoded::failed(memory ? vberr::kOutOfMemory : vberr::kInvalidPicture);
}

qint64 areaOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

QSize sizeOf(const heif_image_handle* handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

// The smallest thumbnail of `primary` that still covers `want` and that `allowed` lets be
// decoded, or none.
Handle thumbnailCovering(const heif_image_handle* primary, QSize want, const std::function<bool(heif_item_id)>& allowed)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || count > 16)
        return Handle();
    heif_item_id ids[16];
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids, count);
    Handle best;
    for (int i = 0; i < count; ++i) {
        heif_image_handle* raw = nullptr;
        if (!allowed(ids[i]) || heif_image_handle_get_thumbnail(primary, ids[i], &raw).code != heif_error_Ok)
            continue;
        Handle thumb(raw);
        const QSize size = sizeOf(thumb.get());
        if (size.width() < want.width() || size.height() < want.height())
            continue;
        if (!best || areaOf(size) < areaOf(sizeOf(best.get())))
            best = std::move(thumb);
    }
    return best;
}

ColourSource colourSourceOf(const heif_image_handle* handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return ColourSource();
        return ColourSource::profile(std::move(icc));
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
            return ColourSource();
        const QColorSpace space = nclxColorSpace(nclx->color_primaries, nclx->transfer_characteristics);
        heif_nclx_color_profile_free(nclx);
        return ColourSource::described(space);
    }
    default: return ColourSource();
    }
}

// Copies libheif's interleaved pixels into 32-bit pixels; more than 8 bits a sample are rounded
// to the nearest 8-bit value (libheif's own reduction drops the low bits).
QImage toQImage(const heif_image* image, bool alpha, int bits)
{
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return QImage();
    const int channels = alpha ? 4 : 3;
    const int bytes = bits > 8 ? 2 : 1;
    if (stride < width * channels * bytes)
        return QImage();
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        throw std::bad_alloc();
    const quint32 top = (1u << bits) - 1;
    const auto sample = [&](const uint8_t* at) -> quint32 {
        if (bytes == 1)
            return *at;
        const quint32 v = qMin<quint32>(top, quint32(at[0]) | quint32(at[1]) << 8);
        return (v * 255 + top / 2) / top;
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = plane + qsizetype(y) * stride;
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x, from += channels * bytes)
            to[x] = qRgba(int(sample(from)), int(sample(from + bytes)), int(sample(from + 2 * bytes)),
                          alpha ? int(sample(from + 3 * bytes)) : 255);
    }
    return out;
}

bool initialised()
{
    static const bool done = heif_init(nullptr).code == heif_error_Ok;
    return done;
}

// libheif's reading of `bytes` (boxes only, nothing decoded), limited to `limitBytes` of pixels.
Context contextOf(const QByteArray& bytes, qint64 limitBytes, heif_error* error)
{
    Context context(heif_context_alloc());
    if (!context) {
        *error = heif_error{heif_error_Memory_allocation_error, heif_suberror_Unspecified, ""};
        return context;
    }
    // libheif's own limit, as a side: the same area as ours (it takes the side of a square).
    heif_context_set_maximum_image_size_limit(context.get(), int(std::sqrt(double(limitBytes / 4))));
    *error =
        heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    return context;
}

// Decodes `handle` to 32-bit pixels; a null picture with `error` set when libheif fails.
QImage decodedPixels(const heif_image_handle* handle, heif_error* error)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
    const heif_chroma chroma = deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                    : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    Options options(heif_decoding_options_alloc());
    heif_image* decodedRaw = nullptr;
    *error = heif_decode_image(handle, &decodedRaw, heif_colorspace_RGB, chroma, options.get());
    Image decoded(decodedRaw);
    if (error->code != heif_error_Ok || !decoded) {
        if (error->code == heif_error_Ok)
            *error = heif_error{heif_error_Decoder_plugin_error, heif_suberror_Unspecified, ""};
        return QImage();
    }
    *error = heif_error{heif_error_Invalid_input, heif_suberror_Unspecified, ""};
    const int bits = heif_image_get_bits_per_pixel_range(decoded.get(), heif_channel_interleaved);
    if (bits < 1 || bits > 16 || (deep != (bits > 8)))
        return QImage();
    QImage image = toQImage(decoded.get(), alpha, bits);
    if (!image.isNull())
        *error = heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    return image;
}

// Bytes of the codec's planes a decode of `handle` holds beside our picture: the coded
// pictures' YCbCr (4:4:4 at worst), the whole picture's YCbCr and libheif's RGB copy of it.
qint64 codecBytesOf(const heif_image_handle* handle, const HeifWork& work, QSize size)
{
    const int sampleBytes = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2 : 1;
    const int channels = heif_image_handle_has_alpha_channel(handle) ? 4 : 3;
    const qint64 pixels = qint64(size.width()) * size.height();
    return (qMax(work.codedPixels, pixels) * channels + pixels * channels * 2) * sampleBytes;
}

// libheif 1.15 gives a primary 'iden' item without an ispe of its own no size and will not
// decode it. Such a picture is the one it derives from (libheif decodes that, with that item's
// own transforms) with the iden item's transforms applied here. libheif hands out only pictures
// that are not hidden, as a derivation's source mostly is: then it reads a copy of the file in
// which the source is shown.
struct Identity {
    QByteArray shown;
    Context context;
    Handle source;
    const HeifItems::Item* item = nullptr;
};

Identity identityOf(heif_context* context, const heif_image_handle* primary, const std::optional<HeifItems>& items,
                    const QByteArray& bytes, qint64 limitBytes)
{
    Identity identity;
    if (!items || !sizeOf(primary).isEmpty())
        return identity;
    const HeifItems::Item* item = items->item(items->primary());
    if (!item || item->type != "iden" || item->dimg.size() != 1)
        return identity;
    const HeifItems::Item* source = items->item(item->dimg.front());
    if (!source)
        return identity;
    heif_image_handle* raw = nullptr;
    if (!source->hidden) {
        if (heif_context_get_image_handle(context, source->id, &raw).code != heif_error_Ok)
            return identity;
    } else {
        if (source->hiddenFlagAt < 0 || source->hiddenFlagAt >= bytes.size())
            return identity;
        identity.shown = bytes;
        identity.shown[source->hiddenFlagAt] = char(uchar(identity.shown[source->hiddenFlagAt]) & ~1u);
        heif_error error{};
        identity.context = contextOf(identity.shown, limitBytes, &error);
        if (!identity.context || error.code != heif_error_Ok
            || heif_context_get_image_handle(identity.context.get(), source->id, &raw).code != heif_error_Ok)
            return Identity();
    }
    identity.source = Handle(raw);
    identity.item = item;
    return identity;
}

}  // namespace

QSize HeifDecoder::size(const QByteArray& bytes)
{
    if (!initialised())
        return QSize();
    heif_error error{};
    Context context = contextOf(bytes, qint64(1) << 40, &error);
    if (!context || error.code != heif_error_Ok)
        return QSize();
    heif_image_handle* raw = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw).code != heif_error_Ok)
        return QSize();
    Handle primary(raw);
    QSize full = sizeOf(primary.get());
    const std::optional<HeifItems> items = HeifItems::parse(bytes);  // outlives the identity, which points into it
    const Identity identity = identityOf(context.get(), primary.get(), items, bytes, qint64(1) << 40);
    if (identity.source)
        full = HeifItems::transformedSize(*identity.item, sizeOf(identity.source.get()));
    return full.isEmpty() ? QSize() : full;
}

Decoded HeifDecoder::decode(const QByteArray& bytes, const std::function<QSize(QSize)>& wanted, PictureDecodeHost& host)
{
    if (!initialised())
        return Decoded::failed(vberr::kInvalidPicture);
    try {
        // What the primary picture costs, weighed before libheif decodes every cell.
        HeifWork work;
        const std::optional<HeifItems> items = HeifItems::parse(bytes);
        if (items && items->item(items->primary()))
            if (const int refused = HeifWork::weigh(*items, host.limitBytes() / 4, &work))
                return Decoded::failed(refused);

        heif_error error{};
        Context context = contextOf(bytes, host.limitBytes(), &error);
        if (!context)
            return Decoded::failed(vberr::kOutOfMemory);
        if (error.code != heif_error_Ok)
            return failure(error);
        heif_image_handle* raw = nullptr;
        error = heif_context_get_primary_image_handle(context.get(), &raw);
        if (error.code != heif_error_Ok)
            return failure(error);
        Handle primary(raw);
        const Identity identity = identityOf(context.get(), primary.get(), items, bytes, host.limitBytes());
        const heif_image_handle* coded = identity.source ? identity.source.get() : primary.get();
        // The natural size is the primary picture's as its properties give it (ispe, then clap
        // and irot); a decode that gives another size disagrees with the file.
        const QSize full =
            identity.source ? HeifItems::transformedSize(*identity.item, sizeOf(coded)) : sizeOf(primary.get());
        if (const int refused = host.check(full))
            return Decoded::failed(refused);

        const QSize want = wanted ? wanted(full) : QSize();
        // A thumbnail is weighed as the primary picture was: it may be a grid too.
        const auto bounded = [&](heif_item_id id) {
            return !items || !items->item(id) || HeifWork::weighItem(*items, id, host.limitBytes() / 4, nullptr) == 0;
        };
        Handle thumbnail = wanted ? thumbnailCovering(primary.get(), want, bounded) : Handle();
        if (thumbnail) {
            const QSize size = sizeOf(thumbnail.get());
            HeifWork thumbWork;  // at most the thumbnail's size, unless a grid's cells reach beyond
            thumbWork.codedPixels = areaOf(size);
            if (host.check(size) == 0 && host.reserve(size, codecBytesOf(thumbnail.get(), thumbWork, size)) == 0) {
                if (host.cancelled())
                    return Decoded::failed(vberr::kCancel);
                QImage image = decodedPixels(thumbnail.get(), &error);
                // A thumbnail coded smaller than it says would leave the drawing short.
                if (!image.isNull() && image.width() >= want.width() && image.height() >= want.height())
                    return Decoded{std::move(image), colourSourceOf(thumbnail.get()), full, 0};
            }
        }

        // An identity's transforms make a copy of the picture.
        const qint64 copy = identity.item ? areaOf(full) * 4 : 0;
        if (const int refused = host.reserve(full, codecBytesOf(coded, work, full) + copy))
            return Decoded::failed(refused);
        // libheif 1.15 decodes in one call whose progress reports cannot stop it: asked around it.
        if (host.cancelled())
            return Decoded::failed(vberr::kCancel);
        QImage image = decodedPixels(coded, &error);
        if (host.cancelled())
            return Decoded::failed(vberr::kCancel);
        if (image.isNull())
            return failure(error);
        if (identity.item)
            image = HeifItems::transformed(std::move(image), *identity.item);
        if (image.size() != full)
            return Decoded::failed(vberr::kInvalidPicture);
        return Decoded{std::move(image), colourSourceOf(coded), full, 0};
    } catch (const std::bad_alloc&) {
        return Decoded::failed(vberr::kOutOfMemory);
    }
}
