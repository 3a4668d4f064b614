/*
 * Makes test pictures and files: a four-colour quadrant picture, PNG-style saves through
 * QImageWriter, and runs of external tools such as convert. Other files are written byte by byte
 * where no encoder gives the shape needed: BMPs in RLE, top-down or any header and mask layout,
 * GIFs of literal LZW codes, JPEGs with an inserted EXIF orientation, with a false frame size, or
 * with uniform content. The helpers share no state. bmpRle4 and bmpRleStream build on the common
 * 54-byte BMP header writer.
 */
#include "support/PictureFixtures.h"

#include "support/FixtureTools.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

namespace fixtures {

QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Odd sides give the extra pixel to the right and bottom quadrants, so width 5 splits 2 and 3.
    const int hw = width / 2;
    const int hh = height / 2;
    QPainter p(&image);
    p.fillRect(0, 0, hw, hh, QColor(255, 0, 0));
    p.fillRect(hw, 0, width - hw, hh, QColor(0, 255, 0));
    p.fillRect(0, hh, hw, height - hh, QColor(0, 0, 255));
    p.fillRect(hw, hh, width - hw, height - hh, QColor(255, 255, 255));
    p.end();
    // The black pixel at (0, 0) is the only pixel that differs from its quadrant's colour.
    image.setPixel(0, 0, qRgb(0, 0, 0));
    return image;
}

bool hasConvert()
{
    // Only checks that an executable named convert is on the search path.
    return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}

bool convert(const QStringList& args, QString* why)
{
    return runTool(QStringLiteral("convert"), args, why);
}

bool runTool(const QString& program, const QStringList& args, QString* why)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        if (why)
            *why = program + QStringLiteral(" is not installed");
        return false;
    }
    QProcess process;
    process.start(program, args);
    // A run that takes over 60 seconds, crashes or exits non-zero counts as failed, and its
    // standard error goes into the reason.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (why)
            *why = QStringLiteral("%1 %2 failed: %3")
                       .arg(program, args.join(' '), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

bool save(const QImage& image, const QString& path, const char* format)
{
    QImageWriter writer(path, format);
    return writer.write(image);
}

namespace {
void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

QByteArray bmpHeader(int width, int height, int bpp, int compression, const QList<QRgb>& palette, int dataSize)
{
    // The 14-byte file header and the 40-byte info header make 54, followed by 4 bytes per palette
    // entry. 16 colours give 118.
    const int offBits = 54 + 4 * int(palette.size());
    QByteArray b(offBits, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, quint32(offBits + dataSize));
    put32(b, 10, quint32(offBits));
    // These are the info header size, width, height, planes, bits per pixel, compression, image
    // size and colours used.
    put32(b, 14, 40);
    put32(b, 18, quint32(width));
    put32(b, 22, quint32(height));
    put16(b, 26, 1);
    put16(b, 28, quint16(bpp));
    put32(b, 30, quint32(compression));
    put32(b, 34, quint32(dataSize));
    put32(b, 46, quint32(palette.size()));
    for (int i = 0; i < palette.size(); ++i) {
        // Palette entries are blue, green, red and a zero byte.
        b[54 + 4 * i] = char(qBlue(palette[i]));
        b[55 + 4 * i] = char(qGreen(palette[i]));
        b[56 + 4 * i] = char(qRed(palette[i]));
    }
    return b;
}
}  // namespace

QByteArray bmpRle4(const QImage& image)
{
    QList<QRgb> palette;
    QByteArray data;
    auto indexOf = [&](QRgb c) {
        // Colours are forced opaque and indexed in the order first seen.
        qsizetype i = palette.indexOf(c | 0xff000000u);
        if (i < 0) {
            palette.append(c | 0xff000000u);
            i = palette.size() - 1;
        }
        return int(i);
    };
    // BMP rows run bottom-up, so the last image row is encoded first.
    for (int y = image.height() - 1; y >= 0; --y) {
        int x = 0;
        while (x < image.width()) {
            const int index = indexOf(image.pixel(x, y));
            int run = 1;
            // Runs stop at 255 pixels or a colour change. Each run is a count byte and a byte
            // holding the index in both nibbles, so three pixels of index 1 give 03 11.
            while (x + run < image.width() && run < 255 && indexOf(image.pixel(x + run, y)) == index)
                ++run;
            data.append(char(run));
            data.append(char((index << 4) | index));
            x += run;
        }
        // 00 00 ends a line and 00 01 ends the bitmap.
        data.append('\0');
        data.append('\0');  // end of line
    }
    data.append('\0');
    data.append('\1');  // end of bitmap
    while (palette.size() < 16)
        palette.append(qRgb(0, 0, 0));
    // Compression 2 is 4-bit RLE, and the palette was padded to 16 entries above.
    return bmpHeader(image.width(), image.height(), 4, 2, palette, int(data.size())) + data;
}

QByteArray bmpRleStream(int bpp, QSize size, const QList<QRgb>& palette, const QByteArray& stream)
{
    // 8 bpp is labelled compression 1 and any other depth compression 2. The stream is written
    // unchanged.
    return bmpHeader(size.width(), size.height(), bpp, bpp == 8 ? 1 : 2, palette, int(stream.size())) + stream;
}

QByteArray bmpTopDown24(const QImage& image)
{
    // Rows are padded to 4 bytes, so width 5 takes 15 bytes and pads to 16.
    const int stride = (image.width() * 3 + 3) & ~3;
    QByteArray data(stride * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            char* p = data.data() + y * stride + x * 3;
            p[0] = char(qBlue(c));
            p[1] = char(qGreen(c));
            p[2] = char(qRed(c));
        }
    QByteArray b = bmpHeader(image.width(), image.height(), 24, 0, {}, int(data.size()));
    // A negative height marks top-down rows, matching the order written above.
    put32(b, 22, quint32(-image.height()));
    return b + data;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, ExifOrder order)
{
    // A TIFF block with one IFD entry: tag 0x0112, type SHORT, count 1.
    const bool intel = order == ExifOrder::Intel;
    const auto short16 = [intel](quint16 v, char* to) { intel ? qToLittleEndian(v, to) : qToBigEndian(v, to); };
    const auto long32 = [intel](quint32 v, char* to) { intel ? qToLittleEndian(v, to) : qToBigEndian(v, to); };
    // The TIFF header is the byte-order mark, 42, and the first IFD at offset 8.
    QByteArray tiff = intel ? QByteArray("II\x2a\0\x08\0\0\0", 8) : QByteArray("MM\0\x2a\0\0\0\x08", 8);
    // Holds the entry count, one 12-byte entry and a zero offset for the next IFD.
    QByteArray ifd(2 + 12 + 4, '\0');
    short16(1, ifd.data());
    short16(0x0112, ifd.data() + 2);
    short16(3, ifd.data() + 4);
    long32(1, ifd.data() + 6);
    // The SHORT value sits at the start of the entry's 4-byte value field.
    short16(quint16(orientation), ifd.data() + 10);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff + ifd;
    QByteArray segment("\xFF\xE1", 2);
    QByteArray length(2, '\0');
    // The segment length counts its own two bytes but not the marker.
    qToBigEndian<quint16>(quint16(payload.size() + 2), length.data());
    segment += length + payload;
    // The APP1 segment goes right after the 2-byte SOI marker, before every existing segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray bmp(const BmpLayout& layout, int width, const QList<quint32>& values)
{
    // Values beyond a whole number of rows are ignored, so 10 values at width 3 make 3 rows.
    const int height = int(values.size()) / width;
    // Row bits round up to 32, so width 3 at 4 bpp takes 12 bits and 4 bytes.
    const int stride = ((width * layout.bpp + 31) / 32) * 4;
    QByteArray data(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = data.data() + (height - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < width; ++x) {
            const quint32 v = values[y * width + x];
            if (layout.bpp < 8) {
                const int bit = x * layout.bpp;
                // Sub-byte pixels pack from the high bits. At 4 bpp, x = 1 starts at bit 4 and
                // shifts by 0 into the low nibble.
                row[bit / 8] = char(row[bit / 8] | (v << (8 - layout.bpp - bit % 8)));
            } else {
                // Wider pixels are stored little-endian, one byte at a time.
                for (int i = 0; i < layout.bpp / 8; ++i)
                    row[x * layout.bpp / 8 + i] = char(v >> (8 * i));
            }
        }
    }
    const int h = layout.headerSize;
    // The 12-byte core header has 16-bit width and height, no compression field and 3-byte palette
    // entries.
    const bool core = h == 12;
    QByteArray info(h, '\0');
    // Fields that would end past the header size are left out, so shorter headers simply drop
    // them.
    const auto field32 = [&](int at, quint32 v) {
        if (at + 4 <= h)
            put32(info, at, v);
    };
    put32(info, 0, quint32(h));
    if (core) {
        put16(info, 4, quint16(width));
        put16(info, 6, quint16(height));
        put16(info, 8, 1);
        put16(info, 10, quint16(layout.bpp));
    } else {
        put32(info, 4, quint32(width));
        put32(info, 8, quint32(height));
        put16(info, 12, 1);
        put16(info, 14, quint16(layout.bpp));
        field32(16, layout.compression);
        field32(20, quint32(data.size()));
        field32(32, quint32(layout.palette.size()));
    }
    QByteArray masks;
    for (int i = 0; i < layout.masks.size(); ++i) {
        // A 40-byte header takes the masks as separate words after it, while larger headers hold
        // them at offset 40 onward.
        if (h == 40) {
            masks.append(QByteArray(4, '\0'));
            put32(masks, 4 * i, layout.masks[i]);
        } else {
            field32(40 + 4 * i, layout.masks[i]);
        }
    }
    QByteArray palette;
    for (const QRgb c : layout.palette) {
        palette.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (!core)
            palette.append('\0');
    }
    // Pixel data starts after the file header, info header, masks and palette.
    const int offBits = 14 + h + int(masks.size()) + int(palette.size());
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, quint32(offBits + data.size()));
    put32(file, 10, quint32(offBits));
    return file + info + masks + palette + data;
}

QByteArray gif(const QImage& image)
{
    QList<QRgb> colours;
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            qsizetype i = colours.indexOf(c);
            if (i < 0) {
                colours.append(c);
                i = colours.size() - 1;
            }
            indices.append(char(i));
        }
    QByteArray b("GIF89a");
    b.append(QByteArray(7, '\0'));
    put16(b, 6, quint16(image.width()));
    put16(b, 8, quint16(image.height()));
    // The remaining colour table entries are black.
    b[10] = char(0xF7);  // global table of 256 entries
    for (int i = 0; i < 256; ++i) {
        const QRgb c = colours.value(i, qRgb(0, 0, 0));
        b.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    // Separator 0x2C, position 0,0, width and height, with no local colour table.
    QByteArray descriptor(10, '\0');
    descriptor[0] = 0x2C;
    put16(descriptor, 5, quint16(image.width()));
    put16(descriptor, 7, quint16(image.height()));
    b.append(descriptor).append(char(8));  // LZW minimum code size
    // Literal codes only, with a clear code often enough that codes stay 9 bits wide.
    QByteArray lzw;
    quint32 acc = 0;
    int bits = 0;
    // Packs 9-bit codes low bit first and writes out each full byte as it fills.
    const auto writeCode = [&](quint32 code) {
        acc |= code << bits;
        for (bits += 9; bits >= 8; bits -= 8, acc >>= 8)
            lzw.append(char(acc & 0xFF));
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        // The decoder's table starts at 258 entries and gains one for each literal, so clearing
        // every 250 codes keeps it under 512.
        if (i % 250 == 0)
            writeCode(256);
        writeCode(quint8(indices[i]));
    }
    // 257 is the end code. Any leftover bits are written out as a last partial byte.
    writeCode(257);
    if (bits > 0)
        lzw.append(char(acc & 0xFF));
    // Data goes in sub-blocks of at most 255 bytes, each preceded by its length.
    for (qsizetype at = 0; at < lzw.size(); at += 255) {
        const QByteArray block = lzw.mid(at, 255);
        b.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data and ';' ends the file.
    b.append('\0').append(';');
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace fixtures

QByteArray fixtures::jpegClaiming(int width, int height, QSize claimed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!quadrants(width, height).save(&buffer, "jpeg"))
        return {};
    // Only a baseline SOF0 frame is found. Without one the result is empty.
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    if (sof < 0)
        return {};
    // In SOF0 the height sits 5 bytes past the marker and the width 7 bytes past it, after the
    // length and precision fields.
    qToBigEndian<quint16>(quint16(claimed.height()), bytes.data() + sof + 5);
    qToBigEndian<quint16>(quint16(claimed.width()), bytes.data() + sof + 7);
    return bytes;
}

QByteArray fixtures::uniformJpeg(QSize size)
{
    QByteArray b;
    const auto u8 = [&b](int v) { b.append(char(v)); };
    const auto u16 = [&u8](int v) {
        u8(v >> 8);
        u8(v & 0xFF);
    };
    u16(0xFFD8);
    // Length 67 is 2 + 1 + 64: table 0, 8-bit precision, all ones.
    u16(0xFFDB), u16(67), u8(0);  // one quantisation table of ones
    b.append(64, char(1));
    // Baseline, 8-bit, with one component (id 1, 1×1 sampling, table 0), so the picture is
    // greyscale.
    u16(0xFFC0), u16(11), u8(8), u16(size.height()), u16(size.width()), u8(1), u8(1), u8(0x11), u8(0);
    // Huffman tables of one 1-bit code each: DC difference 0, and end of block.
    for (int tableClass : {0x00, 0x10}) {
        // Each table's length is 20: its class and id byte, 16 code-length counts with a single
        // 1-bit code, and symbol 0. As DC that symbol means no difference, and as AC it means end
        // of block.
        u16(0xFFC4), u16(3 + 16 + 1), u8(tableClass), u8(1);
        b.append(15, char(0));
        u8(0);
    }
    // One component using DC and AC tables 0 over coefficients 0 to 63.
    u16(0xFFDA), u16(8), u8(1), u8(1), u8(0x00), u8(0), u8(63), u8(0);
    // Every block is "0" (no DC change) then "0" (end of block): zero bytes, padded with ones.
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    // Each block takes 2 bits. A 20×10 picture has 3×2 = 6 blocks and 12 bits: one zero byte, then
    // 0xFF >> 4 = 0x0F, four zero bits and four padding ones.
    const qint64 bits = 2 * blocks;
    b.append(qsizetype(bits / 8), char(0));
    if (bits % 8)
        u8(0xFF >> (bits % 8));
    // EOI ends the file.
    u16(0xFFD9);
    return b;
}
