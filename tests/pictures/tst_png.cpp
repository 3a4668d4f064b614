// PNG files of every bit depth and colour type, written here through libpng's encoder, against
// the pixels the samples stand for, computed on their own.
#include "pictures/DecodeBudget.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace {

// One chunk written byte for byte by png_write_chunk; afterPixels puts it after the image data
// instead of before it.
struct RawChunk {
    QByteArray type;
    QByteArray data;
    bool afterPixels = false;
};

// What the test writer puts in a file. `samples` holds width * height * channels values at the
// file's own bit depth (palette indices for a palette file).
struct PngRecipe {
    // 37 by 23 is odd in both directions, so sub-byte rows end part-way through a byte.
    int width = 37;
    int height = 23;
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    // Row-major, channels interleaved, each value within the file's depth; packedRows and
    // expectedOf both read this layout.
    std::vector<quint16> samples;
    std::vector<QRgb> palette;       // with alpha: entries below 255 go to tRNS
    bool transparent = false;        // a tRNS colour for grey or RGB files
    quint16 transparentSample[3]{};  // grey, or red, green, blue
    // 0 writes no gAMA chunk; any positive value is written as the file's gamma.
    double gamma = 0;
    bool chromaticities = false;
    double chrm[8]{};  // white, red, green, blue x and y
    QByteArray icc;
    // Writes an sRGB chunk with perceptual intent.
    bool srgb = false;
    std::vector<RawChunk> chunks;

    // Palette files fall through to the default of one channel, the index.
    int channels() const
    {
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;
        }
    }
};

// libpng's write callback: the io pointer is the QByteArray the whole file is appended to.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

std::vector<png_byte> packedRows(const PngRecipe& recipe)
{
    const int perRow = recipe.width * recipe.channels();
    // Sixteen-bit samples take two bytes; smaller depths pack into bytes rounded up. Example:
    // 1-bit grey at width 37 takes (37 + 7) / 8 = 5 bytes a row.
    const size_t rowBytes = recipe.depth == 16 ? size_t(perRow) * 2 : (size_t(perRow) * recipe.depth + 7) / 8;
    // The buffer starts zeroed, so sub-byte samples can be ORed into their place.
    std::vector<png_byte> out(rowBytes * size_t(recipe.height), 0);
    for (int y = 0; y < recipe.height; ++y) {
        png_byte* row = out.data() + rowBytes * size_t(y);
        for (int i = 0; i < perRow; ++i) {
            const quint16 v = recipe.samples[size_t(y) * size_t(perRow) + size_t(i)];
            if (recipe.depth == 16) {
                // Sixteen-bit samples are stored high byte first, as PNG requires.
                row[2 * i] = png_byte(v >> 8);
                row[2 * i + 1] = png_byte(v);
            } else if (recipe.depth == 8) {
                row[i] = png_byte(v);
            } else {
                const int bit = i * recipe.depth;
                // Samples fill each byte from its top bit down. Example: at depth 2, sample 5
                // starts at bit 10, so it lands in byte 1 shifted left by 8 - 2 - 2 = 4.
                row[bit / 8] |= png_byte(v << (8 - recipe.depth - bit % 8));
            }
        }
    }
    return out;
}

bool writeWithLibpng(const PngRecipe& recipe, QByteArray* out, png_bytepp rows, png_colorp palette, int paletteSize,
                     png_bytep alphas, int alphaCount)
{
    // Null handlers leave libpng's default error handling in place; the setjmp below catches its
    // long jump.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Any libpng error lands here, frees both structs and reports failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(recipe.width), png_uint_32(recipe.height), recipe.depth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (paletteSize > 0)
        png_set_PLTE(png, info, palette, paletteSize);
    png_color_16 colour{};
    // Grey files read gray and RGB files read red, green and blue, so sample 0 fills both gray and
    // red.
    colour.gray = recipe.transparentSample[0];
    colour.red = recipe.transparentSample[0];
    colour.green = recipe.transparentSample[1];
    colour.blue = recipe.transparentSample[2];
    // A palette's alphas and a grey or RGB transparent colour use the same tRNS call; the colour
    // is passed only when transparent is set.
    if (alphaCount > 0 || recipe.transparent)
        png_set_tRNS(png, info, alphas, alphaCount, recipe.transparent ? &colour : nullptr);
    if (recipe.srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (recipe.gamma > 0)
        png_set_gAMA(png, info, recipe.gamma);
    if (recipe.chromaticities)
        png_set_cHRM(png, info, recipe.chrm[0], recipe.chrm[1], recipe.chrm[2], recipe.chrm[3], recipe.chrm[4],
                     recipe.chrm[5], recipe.chrm[6], recipe.chrm[7]);
    if (!recipe.icc.isEmpty())
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(recipe.icc.constData()), png_uint_32(recipe.icc.size()));
    // The standard chunks come out here; raw chunks that are not after the pixels follow at once,
    // ahead of IDAT.
    png_write_info(png, info);
    for (const RawChunk& c : recipe.chunks)
        if (!c.afterPixels)
            png_write_chunk(png, reinterpret_cast<png_const_bytep>(c.type.constData()),
                            reinterpret_cast<png_const_bytep>(c.data.constData()), size_t(c.data.size()));
    // Without this call png_write_image would not split the rows into the seven Adam7 passes of an
    // interlaced file.
    png_set_interlace_handling(png);
    png_write_image(png, rows);
    for (const RawChunk& c : recipe.chunks)
        if (c.afterPixels)
            png_write_chunk(png, reinterpret_cast<png_const_bytep>(c.type.constData()),
                            reinterpret_cast<png_const_bytep>(c.data.constData()), size_t(c.data.size()));
    // Chunks marked afterPixels are already written by now, so they sit between the image data and
    // IEND.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray writePng(const PngRecipe& recipe)
{
    std::vector<png_byte> pixels = packedRows(recipe);
    // Every row has the same length, so it is recovered from the total size.
    const size_t rowBytes = pixels.size() / size_t(recipe.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < recipe.height; ++y)
        rows.push_back(pixels.data() + rowBytes * size_t(y));
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (const QRgb c : recipe.palette) {
        palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        alphas.push_back(png_byte(qAlpha(c)));
    }
    // Trailing opaque entries are dropped, so a fully opaque palette writes no tRNS chunk.
    while (!alphas.empty() && alphas.back() == 255)
        alphas.pop_back();
    QByteArray out;
    // An empty array means libpng failed; compareDecoded checks for it.
    if (!writeWithLibpng(recipe, &out, rows.data(), palette.data(), int(palette.size()), alphas.data(),
                         int(alphas.size())))
        return {};
    return out;
}

// A sample of `depth` bits as 8 bits: exact for 1 to 8 bits, rounded to nearest for 16.
int eightBits(quint16 v, int depth)
{
    if (depth == 16)
        return (v * 255 + 32895) >> 16;
    // Exact for 1 to 8 bits. Example: 2-bit 1 is 255 / 3 = 85, and 4-bit 15 is 255.
    return v * 255 / ((1 << depth) - 1);
}

bool hasAlpha(const PngRecipe& recipe)
{
    // Grey-alpha and RGBA files hold alpha in their samples.
    if (recipe.colourType & PNG_COLOR_MASK_ALPHA)
        return true;
    if (recipe.transparent)
        return true;
    for (const QRgb c : recipe.palette)
        if (qAlpha(c) != 255)
            return true;
    return false;
}

// The picture the samples stand for, worked out without libpng.
QImage expectedOf(const PngRecipe& recipe)
{
    // The expected format must match the decoder's, because describe fails on a format difference
    // before looking at pixels.
    QImage out(recipe.width, recipe.height, hasAlpha(recipe) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int n = recipe.channels();
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x) {
            const quint16* s = recipe.samples.data() + (size_t(y) * size_t(recipe.width) + size_t(x)) * size_t(n);
            QRgb c = 0;
            if (recipe.colourType == PNG_COLOR_TYPE_PALETTE) {
                // The palette entry comes with its own alpha, which tRNS stores.
                c = recipe.palette[s[0]];
            } else if (recipe.colourType & PNG_COLOR_MASK_COLOR) {
                // A pixel is clear only when all three samples equal the transparent colour at
                // full depth, before any reduction to 8 bits.
                const bool clear = recipe.transparent && s[0] == recipe.transparentSample[0]
                    && s[1] == recipe.transparentSample[1] && s[2] == recipe.transparentSample[2];
                const int a = n == 4 ? eightBits(s[3], recipe.depth) : clear ? 0 : 255;
                c = qRgba(eightBits(s[0], recipe.depth), eightBits(s[1], recipe.depth), eightBits(s[2], recipe.depth),
                          a);
            } else {
                const bool clear = recipe.transparent && s[0] == recipe.transparentSample[0];
                const int g = eightBits(s[0], recipe.depth);
                c = qRgba(g, g, g, n == 2 ? eightBits(s[1], recipe.depth) : clear ? 0 : 255);
            }
            // An RGB32 picture is given opaque pixels, so an alpha of 0 never reaches a picture
            // that has no alpha channel.
            out.setPixel(x, y, out.hasAlphaChannel() ? c : (c | 0xff000000u));
        }
    return out;
}

// Samples that use every value of small depths and spread over large ones.
PngRecipe randomSpec(int colourType, int depth, quint32 seed)
{
    PngRecipe recipe;
    recipe.colourType = colourType;
    recipe.depth = depth;
    QRandomGenerator random(seed);
    // For 16 bits this is 65536, so every value a sample can hold can occur.
    const int values = 1 << depth;
    recipe.samples.resize(size_t(recipe.width) * size_t(recipe.height) * size_t(recipe.channels()));
    for (quint16& s : recipe.samples)
        s = quint16(random.bounded(values));
    // 2^depth entries make every possible sample a valid index.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < (1 << depth); ++i)
            recipe.palette.push_back(
                qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    return recipe;
}

// A 16-bit file where a quarter of the pixels hold the transparent colour exactly and another
// quarter differ from it in the low byte of one sample only: those must stay opaque.
PngRecipe sixteenBitTransparent(bool colour)
{
    // The size is set again below, so the samples are resized to fit.
    PngRecipe recipe = randomSpec(colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, 16, 26);
    recipe.width = 64;
    recipe.height = 48;
    recipe.transparent = true;
    recipe.transparentSample[0] = 0x12f0;
    recipe.transparentSample[1] = 0x8a5c;
    recipe.transparentSample[2] = 0xe001;
    const int n = recipe.channels();
    recipe.samples.resize(size_t(recipe.width) * size_t(recipe.height) * size_t(n));
    // A second generator with its own seed picks the near-miss changes, so they are the same on
    // every run.
    QRandomGenerator random(7);
    for (size_t p = 0; p < size_t(recipe.width) * size_t(recipe.height); ++p) {
        quint16* s = recipe.samples.data() + p * size_t(n);
        // Pixels cycle four ways: an exact match, a near miss and two random ones.
        switch (p % 4) {
        case 0:
            for (int i = 0; i < n; ++i)
                s[i] = recipe.transparentSample[i];
            break;
        case 1:
            for (int i = 0; i < n; ++i)
                s[i] = recipe.transparentSample[i];
            // XOR with a value from 1 to 255 always changes the low byte and never the high one; p
            // / 4 % n moves the change across the samples in turn.
            s[p / 4 % n] ^= quint16(1 + random.bounded(255));
            break;
        default:
            for (int i = 0; i < n; ++i)
                s[i] = quint16(random.bounded(65536));
        }
    }
    return recipe;
}

// Every 8-bit value in each channel, so a colour conversion is checked over its whole range.
QImage rampPicture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int v = 0; v < 256; ++v)
        image.setPixel(v % 16, v / 16, qRgb(v, 255 - v, v * 7 % 256));
    return image;
}

QString describe(const QImage& got, const QImage& want)
{
    // A size or format difference is reported before the pixels are looked at.
    if (got.size() != want.size())
        return QStringLiteral("size %1x%2, want %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    if (got.format() != want.format())
        return QStringLiteral("format %1, want %2").arg(int(got.format())).arg(int(want.format()));
    // Under alpha 0 the colour is never seen: only the alpha is compared there.
    const auto same = [](QRgb a, QRgb b) { return a == b || (qAlpha(a) == 0 && qAlpha(b) == 0); };
    int wrong = 0;
    QString first;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (!same(got.pixel(x, y), want.pixel(x, y)) && wrong++ == 0)
                first = QStringLiteral("pixel %1,%2: %3, want %4")
                            .arg(x)
                            .arg(y)
                            .arg(got.pixel(x, y), 8, 16)
                            .arg(want.pixel(x, y), 8, 16);
    // An empty string means the pictures match.
    return wrong == 0 ? QString() : QStringLiteral("%1 pixels wrong, first %2").arg(wrong).arg(first);
}

// Where each chunk of a PNG starts (its length field), by type; the last one of a type wins.
qsizetype chunkAt(const QByteArray& png, const QByteArray& type, bool last = false)
{
    qsizetype found = -1;
    // The walk starts after the 8-byte signature and stops once fewer than 12 bytes remain, the
    // size of an empty chunk. It returns -1 when the type is not found.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type) {
            found = at;
            if (!last)
                break;
        }
        // Each chunk is 12 bytes plus its data: length, type, data, checksum. A length past the
        // end simply ends the walk.
        at += 12 + qsizetype(length);
    }
    return found;
}

QByteArray crcFixed(QByteArray png, qsizetype chunk)
{
    const quint32 length = qFromBigEndian<quint32>(png.constData() + chunk);
    // The checksum covers type and data, length + 4 bytes from chunk + 4, and is stored right
    // after the data.
    const quint32 crc =
        quint32(png_uint_32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + chunk + 4), uInt(length + 4))));
    qToBigEndian<quint32>(crc, png.data() + chunk + 8 + length);
    return png;
}

}  // namespace

class PngTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A failing QVERIFY here returns only from this helper; callers that go on check
    // QTest::currentTestFailed.
    static void compareDecoded(const QByteArray& png, const QImage& want)
    {
        QVERIFY(!png.isEmpty());
        const auto picture = LoadPictureData(png);
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        const QString wrong = describe(*picture, want);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

private slots:
    void everyDepthAndColourType_data()
    {
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("paletteAlpha");
        QTest::addColumn<bool>("transparent");
        const struct {
            const char* name;
            int type;
            int depth;
            bool paletteAlpha;
            bool transparent;
        } rows[] = {
            {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
            {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, false},
            {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, false},
            {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, false},
            {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, false},
            {"grey 2-bit, transparent colour", PNG_COLOR_TYPE_GRAY, 2, false, true},
            {"grey 8-bit, transparent colour", PNG_COLOR_TYPE_GRAY, 8, false, true},
            {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false},
            {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, false},
            {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, false, false},
            {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, false, false},
            {"palette 4-bit with alphas", PNG_COLOR_TYPE_PALETTE, 4, true, false},
            {"palette 8-bit with alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false},
            {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
            {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
            {"rgb 8-bit", PNG_COLOR_TYPE_RGB, 8, false, false},
            {"rgb 8-bit, transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
            {"rgb 16-bit", PNG_COLOR_TYPE_RGB, 16, false, false},
            {"rgba 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
            {"rgba 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.type << r.depth << r.paletteAlpha << r.transparent;
    }
    void everyDepthAndColourType()
    {
        QFETCH(int, colourType);
        QFETCH(int, depth);
        QFETCH(bool, paletteAlpha);
        QFETCH(bool, transparent);
        // Each colour type and depth gets its own seed, so each row has fixed samples of its own.
        PngRecipe recipe = randomSpec(colourType, depth, quint32(colourType * 100 + depth));
        if (paletteAlpha)
            for (size_t i = 0; i < recipe.palette.size(); i += 2)
                recipe.palette[i] = (recipe.palette[i] & 0xffffff) | (quint32(i * 37 % 255) << 24);
        if (transparent) {
            // The value of the first pixel, so some pixels surely match.
            recipe.transparent = true;
            for (int i = 0; i < recipe.channels(); ++i)
                recipe.transparentSample[i] = recipe.samples[size_t(i)];
        }
        const QImage want = expectedOf(recipe);
        compareDecoded(writePng(recipe), want);
        // The interlaced run is skipped after a failure, since a second report would repeat the
        // first.
        if (QTest::currentTestFailed())
            return;
        // Interlaced, the same picture comes out of seven passes.
        recipe.interlaced = true;
        compareDecoded(writePng(recipe), want);
    }

    void sixteenBitTransparentColourIsMatchedOnAllBits_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<bool>("background");  // with a bKGD chunk, as such files often have
        QTest::newRow("grey") << false << false << false;
        QTest::newRow("rgb") << true << false << false;
        QTest::newRow("grey, interlaced") << false << true << false;
        QTest::newRow("rgb, interlaced") << true << true << false;
        QTest::newRow("grey, black background") << false << false << true;
        QTest::newRow("rgb, black background") << true << false << true;
    }
    void sixteenBitTransparentColourIsMatchedOnAllBits()
    {
        QFETCH(bool, colour);
        QFETCH(bool, interlaced);
        QFETCH(bool, background);
        PngRecipe recipe = sixteenBitTransparent(colour);
        recipe.interlaced = interlaced;
        // Zeros give a black background colour: 6 bytes for RGB, 2 for grey. The decoded pixels
        // must still match the expected ones.
        if (background)
            recipe.chunks = {{"bKGD", QByteArray(colour ? 6 : 2, '\0'), false}};
        const QImage want = expectedOf(recipe);
        // The matches and the near misses are there, so the comparison below tells them apart.
        QCOMPARE(qAlpha(want.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(want.pixel(1, 0)), 255);
        // Rounded, not cut: 0x12f0 is 0x13 in 8 bits, not 0x12.
        QCOMPARE(qRed(want.pixel(0, 0)), 0x13);
        const QByteArray png = writePng(recipe);
        const auto decoded = LoadPictureData(png);
        QVERIFY(decoded.ok());
        const QImage first = *decoded;
        const QString wrong = describe(first, want);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The same answer every time.
        for (int run = 0; run < 4; ++run) {
            const auto again = LoadPictureData(png);
            QVERIFY(again.ok());
            QVERIFY(*again == first);
        }
    }

    // Big icons hold their picture as a PNG: it is read as any PNG is.
    void iconHoldingAPngIsReadAsThatPng()
    {
        const QByteArray png = writePng(sixteenBitTransparent(true));
        // A 6-byte icon header and one 16-byte entry; width and height stay zero.
        QByteArray icon(6 + 16, '\0');
        qToLittleEndian<quint16>(1, icon.data() + 2);  // an icon
        qToLittleEndian<quint16>(1, icon.data() + 4);  // one entry
        // The entry's byte count sits at offset 8 and its data offset at 12; with the offset equal
        // to the header's size, the PNG follows at once.
        qToLittleEndian<quint32>(quint32(png.size()), icon.data() + 6 + 8);
        qToLittleEndian<quint32>(quint32(icon.size()), icon.data() + 6 + 12);
        // The icon is decoded from memory and must give the same picture as the PNG alone.
        compareDecoded(icon + png, expectedOf(sixteenBitTransparent(true)));
    }

    void damagedFilesAreInvalid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        PngRecipe recipe = randomSpec(PNG_COLOR_TYPE_RGB, 8, 3);
        const QByteArray png = writePng(recipe);
        QVERIFY(!png.isEmpty());
        const qsizetype idat = chunkAt(png, "IDAT");
        const qsizetype lastIdat = chunkAt(png, "IDAT", true);
        const qsizetype iend = chunkAt(png, "IEND");
        QVERIFY(idat > 0 && iend > idat);
        const quint32 idatLength = qFromBigEndian<quint32>(png.constData() + idat);
        QTest::newRow("signature only") << png.left(8);
        // IHDR takes 25 bytes: length, type, 13 data bytes and its checksum. 8 + 12 stops inside
        // its data.
        QTest::newRow("inside the header chunk") << png.left(8 + 12);
        // 8 + 25 ends right after IHDR, before any pixel data.
        QTest::newRow("after the header chunk") << png.left(8 + 25);
        QTest::newRow("inside the first pixel chunk") << png.left(idat + 8 + qsizetype(idatLength) / 2);
        QTest::newRow("pixel chunk without its checksum") << png.left(lastIdat + 8 + qsizetype(idatLength));
        QTest::newRow("after the pixels, no end chunk") << png.left(iend);
        QTest::newRow("end chunk without its checksum") << png.left(png.size() - 4);
        QTest::newRow("a byte short") << png.chopped(1);
        QByteArray badPixelsCrc = png;
        // idat + 8 + length is the first byte of the first IDAT's checksum; XOR with 0x55 spoils
        // it.
        badPixelsCrc[idat + 8 + qsizetype(idatLength)] = char(badPixelsCrc[idat + 8 + qsizetype(idatLength)] ^ 0x55);
        QTest::newRow("bad checksum on the pixels") << badPixelsCrc;
        QByteArray badHeaderCrc = png;
        // 8 + 8 + 13 is the first byte of IHDR's checksum.
        badHeaderCrc[8 + 8 + 13] = char(badHeaderCrc[8 + 8 + 13] ^ 0x01);
        QTest::newRow("bad checksum on the header") << badHeaderCrc;
        QByteArray longChunk = png;
        // The length is raised by 1000 without adding any bytes, so the chunk runs past the end of
        // the file.
        qToBigEndian<quint32>(idatLength + 1000, longChunk.data() + idat);
        QTest::newRow("pixel chunk longer than the file") << longChunk;
        QByteArray tooFewRows = png;
        // 8 + 8 + 4 is IHDR's height field. The checksum is then recomputed, so the only fault is
        // five missing rows.
        qToBigEndian<quint32>(quint32(recipe.height + 5), tooFewRows.data() + 8 + 8 + 4);
        QTest::newRow("fewer rows than the header says") << crcFixed(tooFewRows, 8);
        QByteArray unknownCritical = png;
        // An empty chunk of type XYZW; an upper-case first letter marks it critical under the PNG
        // rules. Its checksum is correct, so its only fault is that the decoder does not know it.
        unknownCritical.insert(idat,
                               crcFixed(QByteArray("\0\0\0\0"
                                                   "XYZW"
                                                   "\0\0\0\0",
                                                   12),
                                        0));
        QTest::newRow("unknown critical chunk") << unknownCritical;
        QByteArray noHeader = png;
        // Removing the 25 bytes at 8 takes out the whole IHDR chunk.
        noHeader.remove(8, 25);
        QTest::newRow("no header chunk") << noHeader;
    }
    void damagedFilesAreInvalid()
    {
        QFETCH(QByteArray, bytes);
        const auto picture = LoadPictureData(bytes);
        QVERIFY(!picture.ok());
        // The result must also be 481 when the bytes come from a file.
        QCOMPARE(picture.error().number, 481);
        // The same through a file.
        QVERIFY(fixtures::writeFile(path("damaged.png"), bytes));
        const auto fromFile = LoadPicture(path("damaged.png"));
        QVERIFY(!fromFile.ok());
        QCOMPARE(fromFile.error().number, 481);
    }

    void harmlessOddsAreShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        PngRecipe recipe = randomSpec(PNG_COLOR_TYPE_RGB_ALPHA, 8, 11);
        const QImage want = expectedOf(recipe);

        // An animated PNG: its default picture, the frames after it passed over.
        PngRecipe animated = recipe;
        // acTL holds a frame count of 2 and leaves the play count at 0.
        QByteArray actl(8, '\0');
        qToBigEndian<quint32>(2, actl.data());
        // fcTL's first fields are a sequence number, 0 here, then width and height; offsets and
        // timing stay zero.
        QByteArray fctl(26, '\0');
        qToBigEndian<quint32>(quint32(recipe.width), fctl.data() + 4);
        qToBigEndian<quint32>(quint32(recipe.height), fctl.data() + 8);
        QByteArray fctl2 = fctl;
        // The second frame's control takes sequence number 1, and its data below takes 2.
        qToBigEndian<quint32>(1, fctl2.data());
        QByteArray fdat(4, '\0');
        qToBigEndian<quint32>(2, fdat.data());
        // qCompress puts a 4-byte length ahead of the zlib stream; mid(4) drops it. The size is
        // RGBA rows plus one filter byte per row.
        fdat += qCompress(QByteArray(recipe.width * recipe.height * 4 + recipe.height, '\x7f')).mid(4);
        // The first fcTL comes before IDAT, so the default picture is the first frame; the second
        // frame's chunks come after the pixels.
        animated.chunks = {{"acTL", actl, false}, {"fcTL", fctl, false}, {"fcTL", fctl2, true}, {"fdAT", fdat, true}};
        QTest::newRow("animated png") << writePng(animated) << want;

        // A text chunk whose checksum is wrong is dropped, as libpng does with ancillary chunks.
        PngRecipe texted = recipe;
        texted.chunks = {{"tEXt", QByteArray("Comment\0hello", 13), false}};
        QByteArray badText = writePng(texted);
        const qsizetype text = chunkAt(badText, "tEXt");
        QVERIFY(text > 0);
        // text + 8 + 13 is the first checksum byte after the 13 bytes of keyword and text.
        badText[text + 8 + 13] = char(badText[text + 8 + 13] ^ 0x20);
        QTest::newRow("bad checksum on a text chunk") << badText << want;

        // A colour profile that inflates to 64 MB is refused before it is allocated.
        QByteArray profile(132, '\0');
        // The profile header claims 64 MB in its size field, with the profile signature at offset
        // 36.
        qToBigEndian<quint32>(64u << 20, profile.data());
        profile.replace(36, 4, "acsp");
        // The name "icc", its terminating zero and compression method 0, then the zlib stream of a
        // 64 MB profile.
        QByteArray huge = QByteArray("icc\0\0", 5) + qCompress(profile + QByteArray((64 << 20) - 132, '\0'), 9).mid(4);
        PngRecipe bigProfile = recipe;
        bigProfile.chunks = {{"iCCP", huge, false}};
        QTest::newRow("colour profile of 64 MB") << writePng(bigProfile) << want;

        // A compressed text chunk of 64 MB is never inflated.
        PngRecipe bigText = recipe;
        bigText.chunks = {
            {"zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(64 << 20, 'a'), 9).mid(4), false}};
        QTest::newRow("compressed text of 64 MB") << writePng(bigText) << want;
    }
    void harmlessOddsAreShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        compareDecoded(bytes, expected);
    }

    void colourChunksGiveSrgb_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");  // null: the stored pixels, unchanged
        const QImage stored = rampPicture();
        PngRecipe recipe;
        recipe.width = stored.width();
        recipe.height = stored.height();
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x)
                for (const int v : {qRed(stored.pixel(x, y)), qGreen(stored.pixel(x, y)), qBlue(stored.pixel(x, y))})
                    recipe.samples.push_back(quint16(v));
        // Qt's own conversion gives the reference for each colour space.
        const auto convertedFrom = [&](const QColorSpace& space) {
            QImage converted = stored;
            converted.setColorSpace(space);
            converted.convertToColorSpace(QColorSpace::SRgb);
            return converted;
        };

        // With no colour chunk, the stored pixels come back unchanged.
        QTest::newRow("no colour chunk") << writePng(recipe) << QImage();
        PngRecipe srgb = recipe;
        srgb.srgb = true;
        QTest::newRow("srgb") << writePng(srgb) << QImage();
        PngRecipe gamma = recipe;
        // gAMA stores the file gamma, 1/1.8, which means a picture gamma of 1.8.
        gamma.gamma = 1 / 1.8;
        QTest::newRow("gamma 1.8") << writePng(gamma)
                                   << convertedFrom(QColorSpace(QColorSpace::Primaries::SRgb,
                                                                QColorSpace::TransferFunction::Gamma, 1.8f));
        // 1/2.2 with sRGB's primaries is how ImageMagick marks sRGB: shown as written, not as a
        // 2.2 power curve.
        PngRecipe srgbPrimaries = gamma;
        srgbPrimaries.gamma = 1 / 2.2;
        srgbPrimaries.chromaticities = true;
        // sRGB's white point and red, green and blue primaries.
        const double srgbChrm[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        std::copy(std::begin(srgbChrm), std::end(srgbChrm), srgbPrimaries.chrm);
        QTest::newRow("gamma 2.2, srgb primaries: sRGB") << writePng(srgbPrimaries) << QImage();
        srgbPrimaries.interlaced = true;
        QTest::newRow("gamma 2.2, srgb primaries, interlaced: sRGB") << writePng(srgbPrimaries) << QImage();
        PngRecipe chrm = gamma;
        chrm.chromaticities = true;
        // The green primary is moved to 0.21, 0.71 while white, red and blue stay at the sRGB
        // values.
        const double adobe[8] = {0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
        std::copy(std::begin(adobe), std::end(adobe), chrm.chrm);
        QTest::newRow("gamma and chromaticities")
            << writePng(chrm)
            << convertedFrom(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.64, 0.33), QPointF(0.21, 0.71),
                                         QPointF(0.15, 0.06), QColorSpace::TransferFunction::Gamma, 1.8f));
        // The profile must win: the recipe keeps its gamma of 1/1.8, so a decoder that used gAMA
        // instead would give other pixels.
        PngRecipe icc = gamma;  // a profile comes before gamma
        icc.icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
        QTest::newRow("icc profile") << writePng(icc) << convertedFrom(QColorSpace(QColorSpace::AdobeRgb));
    }
    void colourChunksGiveSrgb()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const QImage stored = rampPicture();
        const QImage want = expected.isNull() ? stored : expected;
        // Each converted reference must differ from the stored pixels, or a decoder that converted
        // nothing would pass.
        if (!expected.isNull())
            QVERIFY(expected != stored);  // the conversion shows in the pixels
        const auto picture = LoadPictureData(bytes);
        QVERIFY(picture.ok());
        QCOMPARE(picture->size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = picture->pixel(x, y), b = want.pixel(x, y);
                // Up to 1 per channel is allowed for rounding differences between conversions.
                QVERIFY2(
                    qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1,
                    qPrintable(QStringLiteral("pixel %1,%2: %3, want %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
            }
    }

    void sizeIsCheckedBeforeAnythingIsReserved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("byteLimit");
        PngRecipe recipe = randomSpec(PNG_COLOR_TYPE_RGB, 8, 5);
        QByteArray huge = writePng(recipe);
        // Width and height sit at offsets 16 and 20; 100000 by 100000 at 4 bytes is 40 GB.
        qToBigEndian<quint32>(100000, huge.data() + 16);
        qToBigEndian<quint32>(100000, huge.data() + 20);
        // The header's checksum is fixed again, so the claimed size is the only fault.
        QTest::newRow("100000 x 100000") << crcFixed(huge, 8) << qint64(0);
        QByteArray wide = writePng(recipe);
        // 2^31 - 1 columns at 4 bytes need more than 8 GB for a single row.
        qToBigEndian<quint32>(0x7fffffff, wide.data() + 16);
        qToBigEndian<quint32>(1, wide.data() + 20);
        QTest::newRow("widest png, one row") << crcFixed(wide, 8) << qint64(0);
        // The picture needs 37 * 23 * 4 = 3404 bytes; the limit is one byte less.
        QTest::newRow("over the caller's limit") << writePng(recipe) << qint64(recipe.width * recipe.height * 4 - 1);
    }
    void sizeIsCheckedBeforeAnythingIsReserved()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, byteLimit);
        QVERIFY(fixtures::writeFile(path("big.png"), bytes));
        // A budget of 1 GiB, far above what the file needs, so only the size check can refuse it.
        DecodeBudget budget(qint64(1) << 30);
        const auto picture = LoadPicture(path("big.png"), &budget, byteLimit);
        QVERIFY(!picture.ok());
        QCOMPARE(picture.error().number, 7);
        // The peak equals the file's size, so nothing was reserved for pixels before the size was
        // refused.
        QCOMPARE(budget.peak(), qint64(bytes.size()));  // the file's own bytes, nothing more
    }

    void decodeReservesItsPictureInTheBudget()
    {
        PngRecipe recipe = randomSpec(PNG_COLOR_TYPE_RGB, 8, 9);
        QVERIFY(fixtures::writeFile(path("budget.png"), writePng(recipe)));
        DecodeBudget budget(qint64(1) << 30);
        const auto picture = LoadPicture(path("budget.png"), &budget);
        QVERIFY(picture.ok());
        // Decoded straight into 32-bit pixels and converted in place: the file and one picture.
        QCOMPARE(budget.peak(), QFileInfo(path("budget.png")).size() + qint64(recipe.width) * recipe.height * 4);
        // Everything reserved is given back once the decode returns.
        QCOMPARE(budget.inUse(), 0);
    }

    void partAndReducedComeFromTheWholePicture()
    {
        PngRecipe recipe = randomSpec(PNG_COLOR_TYPE_PALETTE, 8, 13);
        // Interlaced, so the top-left part comes from rows spread over all seven passes.
        recipe.interlaced = true;
        const QImage want = expectedOf(recipe);
        QVERIFY(fixtures::writeFile(path("part.png"), writePng(recipe)));
        QSize natural;
        // Only the 10 by 8 top-left part is asked for, while the natural size is still reported in
        // full.
        const auto part = LoadPictureTopLeft(path("part.png"), QSize(10, 8), nullptr, &natural);
        QVERIFY(part.ok());
        QCOMPARE(natural, want.size());
        QVERIFY(describe(*part, want.copy(0, 0, 10, 8)).isEmpty());
        QSize reducedNatural;
        // A quarter of the size is asked for, but the result is compared with the whole picture,
        // so a reduced PNG decode gives the picture at full size.
        const auto reduced = LoadPictureReduced(path("part.png"), &reducedNatural, [](QSize n) { return n / 4; });
        QVERIFY(reduced.ok());
        QCOMPARE(reducedNatural, want.size());
        QVERIFY(describe(*reduced, want).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PngTest)
#include "tst_png.moc"
