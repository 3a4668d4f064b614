#include "pictures/BmpDecoder.h"

#include "metafile/DibDecoder.h"

namespace {
constexpr int kFileHeaderSize = 14;

metafile::ByteView viewOf(const QByteArray& bytes)
{
    return metafile::ByteView(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}
}  // namespace

bool BmpDecoder::handles(const QByteArray& bytes)
{
    const metafile::ByteView file = viewOf(bytes);
    const uint32_t headerSize = file.u32(kFileHeaderSize);
    if (headerSize < 40 || headerSize == 64)
        return true;  // core and OS/2 headers: no compression we leave to Qt
    const uint32_t compression = file.u32(kFileHeaderSize + 16);
    return compression == 0 || compression == 3 || compression == 6;
}

QImage BmpDecoder::decode(const QByteArray& bytes, qint64 maxPixels)
{
    const metafile::ByteView file = viewOf(bytes);
    const metafile::ByteView info = file.from(kFileHeaderSize);
    const int64_t offBits = file.u32(10);
    if (offBits < kFileHeaderSize + 12 || offBits >= file.size())
        return {};
    metafile::RenderLimits limits;
    limits.maxBitmapPixels = maxPixels;
    metafile::DibOptions options;
    options.keepAlpha = true;
    options.strict = true;
    return metafile::DibDecoder::decode(info, file.from(offBits), limits, options);
}
