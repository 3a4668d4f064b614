#include "pictures/formats/JpegXlDecoder.h"

#include "pictures/VbError.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <QColorSpace>

#include <climits>
#include <new>

namespace {

using Decoded = PictureFormats::Decoded;

Decoded invalid()
{
    return Decoded::failed(vberr::kInvalidPicture);
}

// The picture's encoded colours as libjxl writes them out as a profile.
ColourSource colourSourceOf(const JxlDecoder* decoder, const JxlPixelFormat& format)
{
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS
        || size == 0 || size > (size_t(1) << 24))
        return ColourSource();
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()), size)
        != JXL_DEC_SUCCESS)
        return ColourSource();
    return ColourSource::profile(std::move(icc));
}

// Whether the codestream carries a black (K) channel: a CMYK picture, whose colours only its
// CMYK profile tells and which Qt cannot convert from, so it is refused rather than shown as
// its CMY channels alone.
bool hasBlackChannel(const JxlDecoder* decoder, const JxlBasicInfo& info)
{
    for (uint32_t i = 0; i < info.num_extra_channels; ++i) {
        JxlExtraChannelInfo extra{};
        if (JxlDecoderGetExtraChannelInfo(decoder, i, &extra) != JXL_DEC_SUCCESS || extra.type == JXL_CHANNEL_BLACK)
            return true;
    }
    return false;
}

// libjxl hands every stage of its decode to the parallel runner, group by group: the runner
// refusing is how a decode whose picture is no longer wanted stops inside the library.
struct CancellableRunner {
    void* threads;
    const PictureDecodeHost* host;
};

JxlParallelRetCode runUnlessCancelled(void* opaque, void* jpegxlOpaque, JxlParallelRunInit init,
                                      JxlParallelRunFunction func, uint32_t startRange, uint32_t endRange)
{
    const auto* runner = static_cast<const CancellableRunner*>(opaque);
    if (runner->host->cancelled())
        return -1;
    return JxlThreadParallelRunner(runner->threads, jpegxlOpaque, init, func, startRange, endRange);
}

QSize uprightSize(const JxlBasicInfo& info)
{
    // Orientations 5 to 8 turn the picture a quarter.
    const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
    const QSize stored(int(qMin<uint32_t>(info.xsize, INT_MAX)), int(qMin<uint32_t>(info.ysize, INT_MAX)));
    return turned ? stored.transposed() : stored;
}

}  // namespace

QSize JpegXlDecoder::size(const QByteArray& bytes)
{
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))
            != JXL_DEC_SUCCESS)
        return QSize();
    JxlDecoderCloseInput(decoder.get());
    JxlBasicInfo info{};
    if (JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO
        || JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return QSize();
    return uprightSize(info);
}

Decoded JpegXlDecoder::decode(const QByteArray& bytes, PictureDecodeHost& host)
{
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    JxlThreadParallelRunnerPtr runner =
        JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (!decoder || !runner)
        return Decoded::failed(vberr::kOutOfMemory);
    CancellableRunner cancellable{runner.get(), &host};
    if (JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE)
            != JXL_DEC_SUCCESS
        || JxlDecoderSetParallelRunner(decoder.get(), runUnlessCancelled, &cancellable) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))
            != JXL_DEC_SUCCESS)
        return invalid();
    JxlDecoderCloseInput(decoder.get());

    // libjxl writes RGBA bytes; an opaque picture gets alpha 255.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    QImage image;
    ColourSource colours;
    try {
        for (;;) {
            switch (JxlDecoderProcessInput(decoder.get())) {
            case JXL_DEC_BASIC_INFO: {
                if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                    return invalid();
                if (hasBlackChannel(decoder.get(), info))
                    return invalid();
                const QSize upright = uprightSize(info);
                if (const int refused = host.check(upright))
                    return Decoded::failed(refused);
                // libjxl works on a frame of 32-bit floats, one plane a channel.
                const qint64 channels = 3 + qint64(info.num_extra_channels);
                host.reserve(upright, qint64(upright.width()) * upright.height() * 4 * channels);
                if (host.cancelled())
                    return Decoded::failed(vberr::kCancel);
                // Premultiplied (associated) alpha comes as libjxl stores it, into the format that
                // says so (libjxl 0.7's own unpremultiplying leaves 8-bit samples as they are).
                image = QImage(upright,
                               info.alpha_bits == 0           ? QImage::Format_RGBX8888
                                   : info.alpha_premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                              : QImage::Format_RGBA8888);
                if (image.isNull())
                    return Decoded::failed(vberr::kOutOfMemory);
                break;
            }
            case JXL_DEC_COLOR_ENCODING: colours = colourSourceOf(decoder.get(), format); break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t needed = 0;
                if (image.isNull() || JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS
                    || needed != size_t(image.sizeInBytes()) || image.bytesPerLine() != image.width() * 4)
                    return invalid();
                if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(), needed) != JXL_DEC_SUCCESS)
                    return invalid();
                break;
            }
            case JXL_DEC_FULL_IMAGE: {
                // The first frame is the picture; an animation's later frames are not read.
                const QSize natural = image.size();
                return Decoded{std::move(image), std::move(colours), natural, 0};
            }
            default:  // an error, or input that ends before the first frame does
                return host.cancelled() ? Decoded::failed(vberr::kCancel) : invalid();
            }
        }
    } catch (const std::bad_alloc&) {
        return Decoded::failed(vberr::kOutOfMemory);
    }
}
