#include "pictures/formats/JpegXlDecoder.h"

#include "pictures/VbError.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <QColorSpace>

#include <atomic>
#include <climits>
#include <ctime>
#include <new>
#include <thread>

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

// libjxl hands every stage of its decode to the parallel runner, group by group. A decode whose
// picture is no longer wanted, or that used its processor time, runs the stages left with no
// work in their groups: libjxl 0.7 aborts the process when some stages are refused (it checks
// them with JXL_CHECK), while empty groups only leave a picture nobody takes. The groups run on
// the runner's threads, whose time is the decode's.
struct CancellableRunner {
    void* threads;
    PictureDecodeHost* host;
    std::thread::id decoding;  // its time is counted already
    std::atomic<bool> stopped{false};
};

qint64 threadNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One stage as libjxl gave it, run group by group with each group's time counted.
struct CountedStage {
    CancellableRunner* runner;
    void* opaque;
    JxlParallelRunInit init;
    JxlParallelRunFunction func;
};

int initStage(void* stage, size_t threads)
{
    const auto* s = static_cast<const CountedStage*>(stage);
    return s->init(s->opaque, threads);
}

void runGroup(void* stage, uint32_t value, size_t thread)
{
    const auto* s = static_cast<const CountedStage*>(stage);
    if (s->runner->stopped.load(std::memory_order_relaxed))
        return;
    if (std::this_thread::get_id() == s->runner->decoding) {
        s->func(s->opaque, value, thread);
        return;
    }
    const qint64 start = threadNanoseconds();
    s->func(s->opaque, value, thread);
    s->runner->host->spentElsewhere(threadNanoseconds() - start);
}

JxlParallelRetCode runUnlessCancelled(void* opaque, void* jpegxlOpaque, JxlParallelRunInit init,
                                      JxlParallelRunFunction func, uint32_t startRange, uint32_t endRange)
{
    auto* runner = static_cast<CancellableRunner*>(opaque);
    if (std::this_thread::get_id() == runner->decoding && runner->host->cancelled())
        runner->stopped.store(true, std::memory_order_relaxed);
    CountedStage stage{runner, jpegxlOpaque, init, func};
    return JxlThreadParallelRunner(runner->threads, &stage, initStage, runGroup, startRange, endRange);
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
    CancellableRunner cancellable{runner.get(), &host, std::this_thread::get_id(), {}};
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
                if (const int refused =
                        host.reserve(upright, qint64(upright.width()) * upright.height() * 4 * channels))
                    return Decoded::failed(refused);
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
                if (cancellable.stopped.load(std::memory_order_relaxed) || host.cancelled())
                    return Decoded::failed(vberr::kCancel);
                // The first frame is the picture; an animation's later frames are not read.
                const QSize natural = image.size();
                return Decoded{std::move(image), std::move(colours), natural, 0};
            }
            default:  // an error, or input that ends before the first frame does
                return cancellable.stopped.load(std::memory_order_relaxed) || host.cancelled()
                    ? Decoded::failed(vberr::kCancel)
                    : invalid();
            }
        }
    } catch (const std::bad_alloc&) {
        return Decoded::failed(vberr::kOutOfMemory);
    }
}
