#include "metafile/DibDecoder.h"

#include <QVector>
#include <bit>
#include <cstdlib>

namespace metafile {

namespace {
enum Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5, AlphaBitFields = 6 };

struct Header {
    int64_t width = 0;
    int64_t height = 0;  // positive: bottom-up
    int bitCount = 0;
    uint32_t compression = Rgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    int64_t colorTableAt = 0;
    int colorEntrySize = 4;
    bool valid = false;
};

Header readHeader(ByteView info)
{
    Header h;
    const uint32_t size = info.u32(0);
    if (size == 12 && info.has(0, 12)) {
        h.width = info.u16(4);
        h.height = info.u16(6);
        h.bitCount = info.u16(10);
        h.colorTableAt = 12;
        h.colorEntrySize = 3;
    } else if (size >= 16 && info.has(0, size)) {
        // OS/2 2.x headers may stop after any field from 16 bytes on; what is left out reads 0.
        const auto field = [&](uint32_t at) { return at + 4 <= size ? info.u32(at) : 0u; };
        h.width = info.i32(4);
        h.height = info.i32(8);
        h.bitCount = info.u16(14);
        h.compression = field(16);
        h.colorsUsed = field(32);
        h.colorTableAt = size;
        if (size == 64 && (h.compression == BitFields || h.compression == Jpeg))
            return h;  // OS/2 Huffman and RLE24, which share these numbers
        if (h.compression == BitFields || h.compression == AlphaBitFields) {
            // Masks follow a plain 40-byte header, or sit inside the longer ones (alpha from 56).
            const int count = h.compression == AlphaBitFields ? 4 : 3;
            if (size == 40) {
                for (int i = 0; i < count; ++i)
                    h.masks[i] = info.u32(40 + i * 4);
                h.colorTableAt = 40 + count * 4;
            } else if (size >= 52) {
                for (int i = 0; i < 4; ++i)
                    h.masks[i] = field(40 + i * 4);
            } else {
                return h;
            }
        }
    } else {
        return h;
    }
    h.valid = h.width > 0 && h.height != 0 && h.height != INT32_MIN;
    return h;
}

int tableEntries(const Header& h)
{
    if (h.bitCount <= 8) {
        const uint32_t max = 1u << h.bitCount;
        return int(h.colorsUsed == 0 || h.colorsUsed > max ? max : h.colorsUsed);
    }
    return int(h.colorsUsed > 256 ? 256 : h.colorsUsed);
}

QVector<QRgb> readPalette(const Header& h, ByteView info)
{
    QVector<QRgb> palette;
    if (h.bitCount > 8)
        return palette;
    const int n = tableEntries(h);
    palette.resize(1 << h.bitCount);
    for (int i = 0; i < palette.size(); ++i)
        palette[i] = qRgb(0, 0, 0);
    if (n == 2 && h.colorsUsed == 0 && !info.has(h.colorTableAt, 2 * h.colorEntrySize))
        palette[1] = qRgb(255, 255, 255);
    for (int i = 0; i < n; ++i) {
        const int64_t at = h.colorTableAt + int64_t(i) * h.colorEntrySize;
        if (!info.has(at, 3))
            break;
        palette[i] = qRgb(info.u8(at + 2), info.u8(at + 1), info.u8(at));
    }
    return palette;
}

// Bits of a mask channel scaled to 0..255: a narrow field repeats its top bits (31 of 5 bits
// gives 255, so white stays white), a wide one keeps its top 8.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;
    explicit MaskChannel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        shift = std::countr_zero(m);
        width = std::popcount(m);
    }
    bool contiguous() const { return !mask || std::countr_one(mask >> shift) == width; }
    int value(uint32_t px) const
    {
        if (!mask)
            return 0;
        const uint32_t v = (px & mask) >> shift;
        if (width >= 8)
            return int(v >> (width - 8));
        uint32_t out = 0;
        int filled = 0;
        for (; filled < 8; filled += width)
            out = (out << width) | v;
        return int(out >> (filled - 8));
    }
};

// Masks a strict decoder can read: contiguous, at most 16 bits each, inside the pixel and apart.
bool masksDecodable(const uint32_t (&masks)[4], int bpp)
{
    uint32_t seen = 0;
    const uint32_t inside = bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
    for (const uint32_t m : masks) {
        const MaskChannel c(m);
        if (!c.contiguous() || c.width > 16 || (m & ~inside) || (m & seen))
            return false;
        seen |= m;
    }
    return masks[0] | masks[1] | masks[2];
}

// Whether the data reached its end: the end-of-bitmap mark, or the end of the last row. Data
// that runs out before either is a cut file.
bool decodeRle(QImage& img, const Header& h, ByteView bits, const QVector<QRgb>& palette,
               const std::function<bool()>& stop)
{
    // Pixels RLE leaves unset stay transparent, as in GDI where they keep the destination.
    img.fill(Qt::transparent);
    const bool four = h.compression == Rle4;
    const int64_t w = img.width(), hgt = img.height();
    int64_t x = 0, y = 0, pos = 0;
    const auto put = [&](int index) {
        if (x < w && y < hgt) {
            const int64_t row = h.height > 0 ? hgt - 1 - y : y;
            img.setPixel(int(x), int(row), palette.value(index, qRgb(0, 0, 0)));
        }
        ++x;
    };
    int untilAsk = 0;
    while (pos + 1 < bits.size() && y < hgt) {
        // Every so many runs: a run is a few pixels at most.
        if (stop && --untilAsk < 0) {
            if (stop())
                return false;
            untilAsk = 4096;
        }
        const int count = bits.u8(pos), code = bits.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < w; ++i)
                put(four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
            continue;
        }
        if (code == 0) {  // end of line
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            return true;
        } else if (code == 2) {  // delta
            if (!bits.has(pos, 2))
                return false;
            x += bits.u8(pos);
            y += bits.u8(pos + 1);
            pos += 2;
        } else {  // absolute run of `code` pixels, padded to a word
            const int64_t bytes = four ? (code + 1) / 2 : code;
            if (!bits.has(pos, bytes))
                return false;
            for (int i = 0; i < code; ++i) {
                const int b = bits.u8(pos + (four ? i / 2 : i));
                put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            pos += (bytes + 1) & ~int64_t(1);
        }
    }
    return y >= hgt;
}
}  // namespace

int DibDecoder::bitCount(ByteView info)
{
    const Header h = readHeader(info);
    return h.valid ? h.bitCount : 0;
}

QImage DibDecoder::decode(ByteView info, ByteView bits, const RenderLimits& limits, Options options)
{
    const Header h = readHeader(info);
    if (!h.valid)
        return {};
    if (h.compression == Png || h.compression == Jpeg) {
        if (bits.size() <= 0 || bits.size() > 64 * 1024 * 1024)
            return {};
        QImage img;
        img.loadFromData(bits.data(), int(bits.size()), h.compression == Png ? "PNG" : "JPEG");
        if (img.isNull() || int64_t(img.width()) * img.height() > limits.maxBitmapPixels)
            return {};
        return img.convertToFormat(QImage::Format_ARGB32);
    }
    const int64_t width = h.width;
    const int64_t height = std::abs(h.height);
    // A metafile's bitmap is never that wide; a BMP file's only bound is its pixel count.
    const bool sideTooLong = !options.strict && (width > 65535 || height > 65535);
    if (sideTooLong || width * height > limits.maxBitmapPixels)
        return {};
    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};
    const QVector<QRgb> palette = readPalette(h, info);

    if (h.compression == Rle8 || h.compression == Rle4) {
        if ((h.compression == Rle8) != (bpp == 8) || (h.compression == Rle4) != (bpp == 4))
            return {};
        QImage img(int(width), int(height), QImage::Format_ARGB32);
        if (img.isNull())
            return {};
        // A metafile's bitmap shows what it holds; a file cut short is refused like other cut files.
        if (!decodeRle(img, h, bits, palette, options.stop) && (options.strict || (options.stop && options.stop())))
            return {};
        return img;
    }
    if (h.compression != Rgb && h.compression != BitFields && h.compression != AlphaBitFields)
        return {};

    const int64_t stride = ((width * bpp + 31) / 32) * 4;
    // A short bit array gives the rows it holds; the rest stays white rather than failing.
    const int64_t rowsPresent = stride > 0 ? std::min<int64_t>(height, bits.size() / stride) : 0;
    if (rowsPresent <= 0 || (options.strict && rowsPresent < height))
        return {};
    QImage img(int(width), int(height), QImage::Format_ARGB32);
    if (img.isNull())
        return {};
    img.fill(Qt::white);

    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    const bool fields = h.compression != Rgb;
    if (!fields && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    } else if (!fields && bpp == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        masks[3] = options.strict ? 0 : 0xFF000000;
    }
    if (fields && options.strict && ((bpp != 16 && bpp != 32) || !masksDecodable(masks, bpp)))
        return {};
    const MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    const bool useAlpha = options.keepAlpha && (bpp == 32 || bpp == 16) && masks[3];

    for (int64_t row = 0; row < rowsPresent; ++row) {
        if (options.stop && options.stop())
            return {};
        const int64_t srcAt = row * stride;
        const int64_t y = h.height > 0 ? height - 1 - row : row;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        const unsigned char* in = bits.data() + srcAt;
        for (int64_t x = 0; x < width; ++x) {
            switch (bpp) {
            case 1: out[x] = palette[(in[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 2: out[x] = palette[(in[x >> 2] >> (6 - 2 * (x & 3))) & 3]; break;
            case 4: out[x] = palette[(x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4)]; break;
            case 8: out[x] = palette[in[x]]; break;
            case 16: {
                const uint32_t px = uint32_t(in[x * 2]) | (uint32_t(in[x * 2 + 1]) << 8);
                out[x] = qRgba(r.value(px), g.value(px), b.value(px), useAlpha ? a.value(px) : 255);
                break;
            }
            case 24: out[x] = qRgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]); break;
            case 32: {
                const uint32_t px = uint32_t(in[x * 4]) | (uint32_t(in[x * 4 + 1]) << 8)
                    | (uint32_t(in[x * 4 + 2]) << 16) | (uint32_t(in[x * 4 + 3]) << 24);
                out[x] = qRgba(r.value(px), g.value(px), b.value(px), useAlpha ? a.value(px) : 255);
                break;
            }
            }
        }
    }
    // An all-zero alpha channel means the writer did not fill it: show the colours.
    if (useAlpha) {
        bool anyAlpha = false;
        for (int y = 0; y < img.height() && !anyAlpha; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(line[x])) {
                    anyAlpha = true;
                    break;
                }
        }
        if (!anyAlpha) {
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] |= 0xFF000000u;
            }
        }
    }
    // Every pixel above was written opaque: a file's picture says so in its format.
    if (options.strict && !useAlpha)
        img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

QImage DibDecoder::decodePacked(ByteView dib, const RenderLimits& limits, Options options)
{
    const Header h = readHeader(dib);
    if (!h.valid)
        return {};
    int64_t bitsAt = h.colorTableAt;
    if (h.bitCount <= 8)
        bitsAt += int64_t(tableEntries(h)) * h.colorEntrySize;
    else
        bitsAt += int64_t(h.colorsUsed > 256 ? 256 : h.colorsUsed) * h.colorEntrySize;
    return decode(dib, dib.from(bitsAt), limits, options);
}

}  // namespace metafile
