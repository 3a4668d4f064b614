/*
 * Checks BMP headers and hands the pixels to the metafile DIB decoder, run strictly, keeping alpha
 * and able to stop early. handles chooses the files this reader takes, headerSize and size read
 * the claimed dimensions without decoding, and decode passes the info header after the 14-byte
 * file header with the pixels at the offset stored at byte 10.
 */
#include "pictures/BmpDecoder.h"

#include "metafile/DibDecoder.h"
#include "pictures/DecodeWork.h"

#include <cstdlib>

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
    // Qt's reader fills the pixels RLE skips with the first colour of the palette.
    return compression <= 3 || compression == 6;
}

QSize BmpDecoder::headerSize(const QByteArray& bytes)
{
    const metafile::ByteView info = viewOf(bytes).from(kFileHeaderSize);
    const uint32_t headerSize = info.u32(0);
    const bool core = headerSize == 12;
    if (!core && (headerSize < 16 || !info.has(0, 16)))
        return {};
    // A 12-byte core header holds unsigned 16-bit width and height at 4 and 6; the others hold
    // signed 32-bit values, a negative height meaning top-down, hence the absolute value.
    const int64_t width = core ? info.u16(4) : info.i32(4);
    const int64_t height = std::abs(int64_t(core ? info.u16(6) : info.i32(8)));
    if (width <= 0 || height <= 0 || height > INT32_MAX || !info.has(0, core ? 12 : 16))
        return {};
    return QSize(int(width), int(height));
}

QSize BmpDecoder::size(const QByteArray& bytes)
{
    const QSize claimed = headerSize(bytes);
    if (claimed.isEmpty())
        return {};
    const metafile::ByteView file = viewOf(bytes);
    const metafile::ByteView info = file.from(kFileHeaderSize);
    const bool core = info.u32(0) == 12;
    const int bpp = core ? info.u16(10) : info.u16(14);
    const uint32_t compression = info.u32(0) >= 20 ? info.u32(16) : 0;
    // Run-length data has no fixed size per row, so only stored pixels are checked against the
    // file's length.
    if (compression != 1 && compression != 2) {
        // Rows are padded to 4 bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
        const int64_t stride = ((int64_t(claimed.width()) * bpp + 31) / 32) * 4;
        const int64_t stored = file.size() - int64_t(file.u32(10));
        if (stride <= 0 || stored < 0 || stored / stride < claimed.height())
            return {};
    }
    return claimed;
}

QImage BmpDecoder::decode(const QByteArray& bytes, qint64 maxPixels)
{
    const metafile::ByteView file = viewOf(bytes);
    const metafile::ByteView info = file.from(kFileHeaderSize);
    const int64_t offBits = file.u32(10);
    // The pixels must start past the smallest headers and inside the file.
    if (offBits < kFileHeaderSize + 12 || offBits >= file.size())
        return {};
    metafile::RenderLimits limits;
    limits.maxBitmapPixels = maxPixels;
    metafile::DibOptions options;
    options.keepAlpha = true;
    options.strict = true;
    options.stop = [] { return decodeStopped(); };
    return metafile::DibDecoder::decode(info, file.from(offBits), limits, options);
}
