// Feeds arbitrary bytes to the lossless turn: our reading of the EXIF orientation (found, read
// and reset in place) and the transform over libjpeg-turbo, each operation with and without
// trimming. It must never crash, hang or read outside the input, and a reset tag must read 1.
#include "pictures/JpegExif.h"
#include "pictures/LosslessTurn.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto tag = jpegexif::findOrientation(bytes);
    QByteArray reset = bytes;
    if (jpegexif::resetOrientation(reset) != tag.has_value())
        std::abort();
    if (tag && (jpegexif::orientation(reset) != 1 || reset.size() != bytes.size()))
        std::abort();
    const lossless::Operation operation = lossless::Operation(size % 5);
    for (const auto edges : {lossless::EdgeBlocks::Refuse, lossless::EdgeBlocks::Trim}) {
        QByteArray turned;
        // A small limit keeps the run on parsing rather than on filling memory.
        const lossless::Outcome outcome = lossless::transformJpeg(bytes, operation, edges, &turned, nullptr, 64 << 20);
        if (outcome.kind == lossless::Outcome::Kind::Done && jpegexif::findOrientation(turned)
            && jpegexif::orientation(turned) != 1)
            std::abort();
    }
    return 0;
}
