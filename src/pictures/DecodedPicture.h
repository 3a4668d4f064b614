#pragma once

#include "pictures/ColourSource.h"
#include "pictures/DecodeBudget.h"
#include "pictures/VbError.h"

#include <QColorSpace>
#include <QImage>
#include <QSize>

#include <atomic>
#include <thread>

// The steps every decoder of the loader shares, so each format meets the same limits and hands
// back the same kind of picture.
namespace decodedpicture {
// The decoding limit the checks apply, in bytes of 32-bit pixels: pictures::kDecodeLimitBytes,
// unless a fuzz run lowered it to keep its inputs on parsing rather than on filling gigabytes.
qint64 limitBytes();
void setLimitBytes(qint64 bytes);
// Bytes of a picture of `size` in 32-bit pixels.
qint64 bytesOf(QSize size);
// Error 7 when a picture of `size` would pass the decoding limit beside `alongside` bytes (the
// file's own, held while it decodes, and whatever else the decode holds with the picture: a
// codec's planes, a converted copy), 481 when the size is empty.
Status checkSize(QSize size, qint64 alongside = 0);
// Waits in `budget` (when there is one) for the memory of a decode of `size`: the decoded
// picture and `beside` bytes alive with it (a codec's planes and state, a converted or turned
// copy). The decoder that makes a copy names it: finish() converts a 32-bit picture in place.
DecodeBudget::Hold reserve(DecodeBudget* budget, QSize size, qint64 beside = 0);
// Bytes of the copy finish() makes of a decoder's picture of `size` in `format`: none for 32-bit
// pixels (converted in place), the decoder's own picture otherwise (the whole picture's, when
// the format is not known before the decode).
qint64 conversionBytes(QSize size, QImage::Format format);
// A fresh picture of `size` for a decoder to write into (null when memory runs out). A big
// one's pages are asked for in 2 MB pages before they are first touched: faulting in a photo's
// picture 4 KB at a time costs a good part of its decode.
QImage newPicture(QSize size, QImage::Format format);
// Faults a big fresh picture's pages in on another thread while its decoder fills it from the
// top, so the decode does not stop at every new page; when it goes, it stops filling and joins.
// Does nothing for a small picture or a null one.
class PageFiller {
public:
    explicit PageFiller(QImage& image);
    ~PageFiller();
    PageFiller(const PageFiller&) = delete;
    PageFiller& operator=(const PageFiller&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
// Turns `image` into 32-bit pixels (ARGB32 with alpha, RGB32 without; in place when it has 32-bit
// pixels and is not shared), then into sRGB from the colours it carries (`colours`, or the colour
// space a reader set on it). Throws std::bad_alloc like any QImage operation.
void finish(QImage& image);
void finish(QImage& image, const ColourSource& colours);
// The decoders' last step: `image` in the colours `colours` describe (nothing: sRGB), finished
// as above; error 7 when memory runs out on the way.
Result<QImage> finished(QImage image, const ColourSource& colours);
Result<QImage> finished(QImage image, const QColorSpace& space);
}  // namespace decodedpicture
