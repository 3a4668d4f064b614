// Feeds arbitrary bytes to our BMP reader and GIF structure walk: they must never crash, hang or
// read outside them.
#include "platform/BmpDecoder.h"
#include "platform/GifStructure.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reads past the input's last byte are caught by AddressSanitizer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    gifIsComplete(bytes);
    if (BmpDecoder::handles(bytes))
        BmpDecoder::decode(bytes, 1 << 20);  // a small ceiling: time goes into parsing
    return 0;
}
