/*
 * Holds the shared decoding limit and derives every size check from it. bytesOf turns a size into
 * bytes of 32-bit pixels, checkSize weighs those bytes against the limit, reserve waits for them
 * in a budget, and conversionBytes adds the copy finish may make. newPicture allocates the picture
 * and advises huge pages for it, and a PageFiller faults its pages in on a thread it joins when
 * destroyed. finish converts the result to 32-bit pixels in sRGB, and finished also turns
 * bad_alloc or a null result into an out-of-memory error.
 */
#include "pictures/DecodedPicture.h"

#include "pictures/ColourConversion.h"
#include "pictures/Pictures.h"

#include <QColorSpace>

#include <atomic>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#include <sys/mman.h>

namespace decodedpicture {

namespace {
// Relaxed order is enough because the limit is one value read on its own, with no other data
// handed over through it.
std::atomic<qint64> g_limit{pictures::kDecodeLimitBytes};
}

qint64 limitBytes()
{
    return g_limit.load(std::memory_order_relaxed);
}

void setLimitBytes(qint64 bytes)
{
    g_limit.store(bytes, std::memory_order_relaxed);
}

qint64 bytesOf(QSize size)
{
    if (!size.isValid())
        return 0;
    // Saturated well short of the type's end: a header may claim 2^31 x 2^31 pixels, whose bytes
    // would wrap round to a size that passes every limit, and a few such figures are added up.
    constexpr qint64 kMost = std::numeric_limits<qint64>::max() / 4;
    const qint64 pixels = qint64(size.width()) * size.height();
    // kMost is a quarter of the type's range, and the test keeps pixels * 4 at or below it. For
    // example, 2^31 x 2^31 gives 2^62 pixels, which returns kMost instead of wrapping, while 100 x
    // 100 gives 40000.
    return pixels > kMost / 4 ? kMost : pixels * 4;
}

Status checkSize(QSize size, qint64 alongside)
{
    // An empty or invalid size is refused as an invalid picture before any bytes are weighed.
    if (size.isEmpty())
        return VbError::fromNumber(vberr::kInvalidPicture);
    if (alongside + bytesOf(size) > limitBytes())
        return VbError::fromNumber(vberr::kOutOfMemory);
    return Status();
}

DecodeBudget::Hold reserve(DecodeBudget* budget, QSize size, qint64 beside)
{
    // A negative `beside` counts as zero, so it can never shrink the reservation. Without a budget
    // the Hold is empty and nothing waits.
    return budget ? budget->reserve(bytesOf(size) + qMax<qint64>(0, beside)) : DecodeBudget::Hold();
}

qint64 conversionBytes(QSize size, QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return bytesOf(size);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Dividing by 4 first gives the pixel count. For example, 1000 x 1000 in an 8-bit format gives
    // 4000000 / 4 * 8 / 8 = 1000000 bytes, a 32-bit format gives 0, and an unknown format counts
    // as the whole 32-bit picture.
    return depth == 32 ? 0 : bytesOf(size) / 4 * depth / 8;
}

QImage newPicture(QSize size, QImage::Format format)
{
    QImage image(size, format);
    constexpr quintptr kHuge = quintptr(2) << 20;
    const auto start = reinterpret_cast<quintptr>(image.bits());
    // first rounds the start up to a 2 MB boundary and end rounds the buffer's end down, so only
    // whole 2 MB spans inside the buffer are advised. A buffer that spans no aligned 2 MB region
    // leaves end <= first and is skipped.
    const quintptr first = (start + kHuge - 1) & ~(kHuge - 1);
    const quintptr end = (start + quintptr(image.sizeInBytes())) & ~(kHuge - 1);
    if (!image.isNull() && end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return image;
}

PageFiller::PageFiller(QImage& image)
{
    // Below 8 MB a thread costs more than the page faults it saves.
    constexpr qsizetype kWorthIt = qsizetype(8) << 20;
    if (image.isNull() || image.sizeInBytes() < kWorthIt)
        return;
    constexpr quintptr kPage = 4096;
    // The start is rounded down to a 4096-byte boundary, since madvise takes page-aligned
    // addresses.
    const auto start = reinterpret_cast<quintptr>(image.bits()) & ~(kPage - 1);
    const auto end = reinterpret_cast<quintptr>(image.bits()) + quintptr(image.sizeInBytes());
    try {
        m_thread = std::thread([this, start, end] {
            // In steps, so a decode that stops early (cancelled, damaged) does not wait here for
            // the rest of its picture. Best effort: an older kernel without the advice leaves
            // the faults to the decoder.
            constexpr quintptr kStep = quintptr(2) << 20;  // one huge page
            // m_stop is read between 2 MB steps, so the destructor waits for at most one step.
            for (quintptr at = start; at < end && !m_stop.load(std::memory_order_relaxed); at += kStep)
                ::madvise(reinterpret_cast<void*>(at), qMin(kStep, end - at), MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
    }
}

PageFiller::~PageFiller()
{
    // The flag is set before the join, so the thread leaves at its next step rather than filling
    // the rest.
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void finish(QImage& image)
{
    finish(image, ColourSource::described(image.colorSpace()));
}

void finish(QImage& image, const ColourSource& colours)
{
    // With alpha the picture becomes ARGB32 and keeps its transparency, otherwise RGB32.
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != wanted)
        image = std::move(image).convertToFormat(wanted);
    ColourConversion::of(colours, ColourPixels::Rgb32).apply(image);
    // The colour space is cleared because the pixels were just converted by ColourConversion.
    image.setColorSpace(QColorSpace());
}

Result<QImage> finished(QImage image, const QColorSpace& space)
{
    return finished(std::move(image), ColourSource::described(space));
}

Result<QImage> finished(QImage image, const ColourSource& colours)
{
    try {
        finish(image, colours);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    // A conversion can also fail by returning a null picture without throwing.
    if (image.isNull())
        return VbError::fromNumber(vberr::kOutOfMemory);
    return image;
}

}  // namespace decodedpicture
