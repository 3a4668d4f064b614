/*
 * Tests the lossless JPEG turns and mirrors and the EXIF orientation helpers. The helpers use
 * libjpeg to build files from flat 8-pixel blocks, with optional EXIF plus ICC, XMP and comment
 * markers. Each test either decodes the result and compares it pixel by pixel with Qt's own
 * transform of the picture as first decoded, or walks the header segments to compare markers
 * before and after. Other tests check inputs that must be refused and leave the file untouched:
 * partial edge blocks, non-JPEG or cut files, a failing write, damaged EXIF and a claimed size
 * over the memory limit.
 */
#include "pictures/JpegExif.h"
#include "pictures/LosslessTurn.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

using lossless::EdgeBlocks;
using lossless::Operation;
using Kind = lossless::Outcome::Kind;

// Needed so that Operation can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(lossless::Operation)

namespace {

// The markers a camera file carries besides the picture, written as they are stored.
struct Markers {
    // Any non-zero value makes encode write an EXIF APP1 segment holding this orientation.
    int orientation = 0;  // 0: no EXIF at all
    // Picks the TIFF byte order: "II" (Intel) when true, "MM" (Motorola) otherwise.
    bool littleEndian = false;
};

// Qt's sRGB profile; libjpeg stores it in APP2 segments whose contents start with "ICC_PROFILE".
const QByteArray kIcc = QColorSpace(QColorSpace::SRgb).iccProfile();
// An XMP packet as an APP1 segment: the namespace header, a NUL, then the packet.
const QByteArray kXmp = QByteArray("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta>rating 5</x:xmpmeta>";
const QByteArray kComment = "taken on the coast";

// Exif with IFD0 holding the make (ASCII, outside the entry) and the orientation.
QByteArray exif(int orientation, bool little)
{
    // 8-byte TIFF header, a 2-byte entry count, two 12-byte entries, a 4-byte next-IFD offset and
    // 8 bytes of make text: 46 bytes in all.
    QByteArray tiff(8 + 2 + 2 * 12 + 4 + 8, '\0');
    auto* t = reinterpret_cast<uchar*>(tiff.data());
    const auto put16 = [&](int at, quint16 v) { little ? qToLittleEndian(v, t + at) : qToBigEndian(v, t + at); };
    const auto put32 = [&](int at, quint32 v) { little ? qToLittleEndian(v, t + at) : qToBigEndian(v, t + at); };
    // The byte-order mark goes first so that a reader knows how to read every later field, and
    // put16/put32 write in that same order.
    std::memcpy(t, little ? "II*\0" : "MM\0*", 4);
    // IFD0 starts right after the header, at offset 8.
    put32(4, 8);
    put16(8, 2);
    put16(10, 0x010F);  // Make, 8 ASCII bytes after the IFD
    put16(12, 2);
    // Eight bytes of ASCII do not fit in the 4-byte value field, so the next field holds an offset
    // to the text.
    put32(14, 8);
    // 8 + 2 + 24 + 4 = 38: the text sits just past the next-IFD offset, which stays zero, so there
    // is no second IFD.
    put32(18, 8 + 2 + 2 * 12 + 4);
    put16(22, 0x0112);  // Orientation, SHORT
    put16(24, 3);
    put32(26, 1);
    // A SHORT fits in the value field and is stored in its first two bytes.
    put16(30, quint16(orientation));
    std::memcpy(t + 8 + 2 + 2 * 12 + 4, "Nimbora", 8);
    // The APP1 contents are the 6-byte "Exif\0\0" tag and then the TIFF block, 52 bytes here.
    return QByteArray("Exif\0\0", 6) + tiff;
}

// Written by libjpeg itself: the sampling of the first component (h, v; 0 for grey), quality
// 100, and the markers.
QByteArray encode(const QImage& picture, int h, int v, const Markers& markers = {})
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates `out` and grows it while writing, and `size` holds its final length. The
    // buffer is released with std::free below once it has been copied.
    jpeg_mem_dest(&c, &out, &size);
    // h == 0 selects a single-component greyscale file, whatever v is.
    const bool grey = h == 0;
    c.image_width = JDIMENSION(picture.width());
    c.image_height = JDIMENSION(picture.height());
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Defaults go first because jpeg_set_defaults resets the quality tables and sampling factors
    // set after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    if (!grey) {
        for (int i = 0; i < c.num_components; ++i) {
            // Only the first (luma) component takes h and v, and the colour components stay at 1.
            // So 2, 2 gives 4:2:0 with 16-pixel MCUs, and 1, 1 gives 4:4:4 with 8-pixel MCUs.
            c.comp_info[i].h_samp_factor = i == 0 ? h : 1;
            c.comp_info[i].v_samp_factor = i == 0 ? v : 1;
        }
    }
    // Markers can only be written between jpeg_start_compress and the first scanline, so they go
    // here.
    jpeg_start_compress(&c, TRUE);
    if (markers.orientation) {
        const QByteArray e = exif(markers.orientation, markers.littleEndian);
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(e.constData()), unsigned(e.size()));
    }
    jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(kIcc.constData()), unsigned(kIcc.size()));
    jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(kXmp.constData()), unsigned(kXmp.size()));
    jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(kComment.constData()), unsigned(kComment.size()));
    std::vector<JSAMPLE> row(size_t(picture.width()) * size_t(c.input_components));
    while (c.next_scanline < c.image_height) {
        // The picture is copied one row at a time. The row buffer holds one sample per component
        // per pixel, so a grey file takes only the red channel.
        const QImage line = picture.copy(0, int(c.next_scanline), picture.width(), 1);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = line.pixel(x, 0);
            JSAMPLE* s = row.data() + x * c.input_components;
            if (grey) {
                s[0] = JSAMPLE(qRed(p));
            } else {
                s[0] = JSAMPLE(qRed(p));
                s[1] = JSAMPLE(qGreen(p));
                s[2] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Copied into a QByteArray so the libjpeg buffer can be freed at once.
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// Flat blocks of `block` pixels, each of its own colour (grey levels when `grey`): only DC
// coefficients, so a decode of moved blocks is exactly the moved pixels of a decode.
QImage blocks(int width, int height, int block, bool grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Every pixel of an 8x8 block shares bx and by and so takes one colour. The blocks are
            // aligned to the DCT grid, so each block holds only a DC coefficient.
            const int bx = x / block, by = y / block;
            // Levels stay within 30..229 and the other channels within 20..239, clear of clipping
            // at 0 and 255. Neighbouring blocks differ, so a block moved to the wrong place shows
            // up.
            const int level = (bx * 37 + by * 101) % 200 + 30;
            image.setPixel(x, y,
                           grey ? qRgb(level, level, level) : qRgb(level, (bx * 71) % 220 + 20, (by * 53) % 220 + 20));
        }
    }
    return image;
}

// Qt's reference for each operation. rotate(90) is clockwise on screen because y points down, so
// it matches TurnRight, and rotate(270) matches TurnLeft.
QImage expected(const QImage& shown, Operation operation)
{
    switch (operation) {
    case Operation::TurnLeft: return shown.transformed(QTransform().rotate(270));
    case Operation::TurnRight: return shown.transformed(QTransform().rotate(90));
    case Operation::TurnHalf: return shown.mirrored(true, true);
    case Operation::MirrorHorizontal: return shown.mirrored(true, false);
    case Operation::MirrorVertical: return shown.mirrored(false, true);
    }
    // Reached only for a value outside the five cases, and yields a null image that no decode will
    // match.
    return {};
}

// The segments before the first scan: marker and contents.
QList<QPair<int, QByteArray>> segments(const QByteArray& jpeg)
{
    QList<QPair<int, QByteArray>> found;
    // Starts after the 2-byte SOI marker.
    qsizetype at = 2;
    // Stops at the first byte that is not a marker start, at SOS (0xDA) where the entropy-coded
    // data begins, or when fewer than four bytes remain for a header.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        // The big-endian length counts its own two bytes but not the marker. A length of 16
        // therefore gives 14 bytes of contents starting 4 bytes after the 0xFF.
        const int length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        found.append({uchar(jpeg[at + 1]), jpeg.mid(at + 4, length - 2)});
        at += 2 + length;
    }
    return found;
}

// Returns the contents of the first segment of `marker` whose contents start with `prefix`, or an
// empty array if there is none. With an empty prefix this is simply the first segment of that
// kind.
QByteArray segment(const QByteArray& jpeg, int marker, const QByteArray& prefix)
{
    for (const auto& [m, data] : segments(jpeg)) {
        if (m == marker && data.startsWith(prefix))
            return data;
    }
    return {};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, which then fails any comparison with the
    // original bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY and QCOMPARE return from this void helper on failure, and the calling test goes on
    // to fail on the decode it expects.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QImage decoded(const QString& path)
{
    auto picture = LoadPicture(path);
    // A file that does not load gives a null image. Converting to RGB32 lets pixel() be compared
    // directly with the reference images.
    return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The first pixel that differs, empty when none does.
QString pixelDifference(const QImage& got, const QImage& want)
{
    // The message reports only the size that was found; the wanted size is already in the test.
    if (got.size() != want.size())
        return QStringLiteral("size %1x%2").arg(got.width()).arg(got.height());
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("(%1,%2): %3 for %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 0, 16)
                    .arg(want.pixel(x, y), 0, 16);
        }
    }
    return {};
}

}  // namespace

class TestLosslessTurn : public QObject {
    Q_OBJECT

private slots:
    void pixelsAreTheShownPictureTurned_data();
    void pixelsAreTheShownPictureTurned();
    void markersAreKeptAndTheOrientationReset_data();
    void markersAreKeptAndTheOrientationReset();
    void partialEdgeBlocksAskToTrim();
    void otherFilesAreLeftAlone();
    void anInterruptedWriteLeavesTheOriginal();
    void hostileExifReadsAsNoTag();
    void aPictureOverTheLimitIsRefusedBeforeItsMemory();
};

void TestLosslessTurn::pixelsAreTheShownPictureTurned_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");

    const std::pair<const char*, Operation> operations[] = {
        {"left", Operation::TurnLeft},           {"right", Operation::TurnRight},
        {"half", Operation::TurnHalf},           {"mirror h", Operation::MirrorHorizontal},
        {"mirror v", Operation::MirrorVertical},
    };
    for (const auto& [name, operation] : operations) {
        // 4:4:4 with 48x32, 4:2:0 with 64x48 and grey with 40x24: every edge is a whole number of
        // MCUs (8, 16 and 8 pixels), so Refuse never applies.
        QTest::addRow("%s 4:4:4", name) << operation << 1 << 1 << QSize(48, 32) << 0;
        QTest::addRow("%s 4:2:0", name) << operation << 2 << 2 << QSize(64, 48) << 0;
        QTest::addRow("%s grey", name) << operation << 0 << 0 << QSize(40, 24) << 0;
        // The turn applies to the picture as shown: after the camera's orientation.
        QTest::addRow("%s shown turned right (6)", name) << operation << 1 << 1 << QSize(48, 32) << 6;
        QTest::addRow("%s shown mirrored (2)", name) << operation << 1 << 1 << QSize(48, 32) << 2;
        QTest::addRow("%s shown transposed (5)", name) << operation << 1 << 1 << QSize(48, 32) << 5;
    }
    // A partial block on an edge the operation leaves where it is needs no trimming.
    QTest::newRow("right, partial right edge of 4:2:0") << Operation::TurnRight << 2 << 2 << QSize(40, 32) << 0;
    // A left turn sends the partial bottom edge to the right, which is again the far end.
    QTest::newRow("left, partial bottom edge of 4:2:0") << Operation::TurnLeft << 2 << 2 << QSize(32, 40) << 0;
    // A vertical mirror keeps every column in place, so a 44-wide picture (5.5 blocks of 8) needs
    // no trim.
    QTest::newRow("mirror v, partial right edge") << Operation::MirrorVertical << 1 << 1 << QSize(44, 32) << 0;
}

void TestLosslessTurn::pixelsAreTheShownPictureTurned()
{
    QFETCH(Operation, operation);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(QSize, size);
    QFETCH(int, orientation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // 4:2:0 blocks are grey, so the halved colour planes are flat and their smoothing moves nothing.
    writeFile(path, encode(blocks(size.width(), size.height(), 8, h != 1), h, v, {orientation, false}));
    // The reference is the picture as decoded before the change, so decoder rounding and the
    // camera orientation are part of what is compared.
    const QImage before = decoded(path);
    QVERIFY(!before.isNull());

    const lossless::Outcome outcome = lossless::transformFile(path, operation, EdgeBlocks::Refuse);
    QCOMPARE(outcome.kind, Kind::Done);
    const QImage after = decoded(path);
    // An empty difference means every pixel matches. Otherwise the message names the first one
    // that differs.
    QCOMPARE(pixelDifference(after, expected(before, operation)), QString());
}

void TestLosslessTurn::markersAreKeptAndTheOrientationReset_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("little");
    QTest::newRow("Motorola, turned 6") << 6 << false;
    QTest::newRow("Intel, turned 8") << 8 << true;
    QTest::newRow("Intel, upright") << 1 << true;
}

void TestLosslessTurn::markersAreKeptAndTheOrientationReset()
{
    QFETCH(int, orientation);
    QFETCH(bool, little);
    // 4:2:0 over 48x32 cuts no 16-pixel MCU, so a right turn under Refuse must succeed.
    const QByteArray original = encode(blocks(48, 32, 8, false), 2, 2, {orientation, little});
    QCOMPARE(jpegexif::orientation(original), orientation);
    QByteArray turned;
    QCOMPARE(lossless::transformJpeg(original, Operation::TurnRight, EdgeBlocks::Refuse, &turned).kind, Kind::Done);

    // After the turn the pixels are upright, so the tag reads 1.
    QCOMPARE(jpegexif::orientation(turned), 1);
    // The orientation is the one value of the EXIF block that changes.
    QByteArray reset = original;
    // Resetting the original by itself gives the EXIF block the turned file should carry, byte for
    // byte.
    QVERIFY(jpegexif::resetOrientation(reset));
    const QByteArray exifAfter = segment(turned, 0xE1, QByteArray("Exif\0\0", 6));
    QVERIFY(!exifAfter.isEmpty());
    QCOMPARE(exifAfter, segment(reset, 0xE1, QByteArray("Exif\0\0", 6)));
    // segment returns only the first match, so this compares the first ICC_PROFILE chunk.
    QCOMPARE(segment(turned, 0xE2, "ICC_PROFILE"), segment(original, 0xE2, "ICC_PROFILE"));
    QCOMPARE(segment(turned, 0xE1, "http://ns.adobe.com/xap/1.0/"), kXmp);
    // An empty prefix matches the first COM segment, whatever it holds.
    QCOMPARE(segment(turned, 0xFE, {}), kComment);
    // Not encoded again: the quantisation tables are the file's own (quality 100, all ones).
    QCOMPARE(segment(turned, 0xDB, {}), segment(original, 0xDB, {}));
}

void TestLosslessTurn::partialEdgeBlocksAskToTrim()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.jpg"));
    // 4:2:0 blocks are 16 pixels: a width of 36 and a height of 20 cut both edges' blocks.
    const QByteArray original = encode(blocks(36, 20, 8, true), 2, 2);
    writeFile(path, original);
    const QImage before = decoded(path);

    // A right turn would carry the partial bottom edge to the left, in front of whole blocks.
    QCOMPARE(lossless::transformFile(path, Operation::TurnRight, EdgeBlocks::Refuse).kind, Kind::PartialBlocks);
    // A refusal must leave the file byte for byte as it was.
    QCOMPARE(readFile(path), original);
    // A mirror across the cut edge needs trimming too; a transposition never does.
    QByteArray unused;
    // Mirroring left to right brings the partial right column to the front.
    QCOMPARE(lossless::transformJpeg(original, Operation::MirrorHorizontal, EdgeBlocks::Refuse, &unused).kind,
             Kind::PartialBlocks);
    // A half turn moves both partial edges to the front.
    QCOMPARE(lossless::transformJpeg(original, Operation::TurnHalf, EdgeBlocks::Refuse, &unused).kind,
             Kind::PartialBlocks);

    // Trimmed: the bottom rows past the last whole block go, then the turn.
    QCOMPARE(lossless::transformFile(path, Operation::TurnRight, EdgeBlocks::Trim).kind, Kind::Done);
    const QImage after = decoded(path);
    // Only the 4 rows past the one whole MCU row go, leaving 36x16, which the turn makes 16x36.
    // The right edge ends up at the bottom and is kept.
    QCOMPARE(after.size(), QSize(16, 36));
    // The reference is the untrimmed decode cropped to the kept rows, then turned by Qt.
    QCOMPARE(pixelDifference(after, expected(before.copy(0, 0, 36, 16), Operation::TurnRight)), QString());
}

void TestLosslessTurn::otherFilesAreLeftAlone()
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("picture.jpg"));  // a BMP, whatever its name says
    QVERIFY(blocks(16, 16, 8, false).save(bmp, "BMP"));
    const QByteArray bmpBytes = readFile(bmp);
    // Detection goes by content, not the ".jpg" name, and NotJpeg leaves the file unchanged.
    QCOMPARE(lossless::transformFile(bmp, Operation::TurnLeft, EdgeBlocks::Trim).kind, Kind::NotJpeg);
    QCOMPARE(readFile(bmp), bmpBytes);

    // A cut JPEG would be padded with grey for good: refused.
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    const QByteArray whole = encode(blocks(64, 64, 8, false), 1, 1);
    // Keeps two thirds of the bytes, so the entropy-coded data stops part way.
    writeFile(cut, whole.left(whole.size() * 2 / 3));
    const lossless::Outcome outcome = lossless::transformFile(cut, Operation::TurnLeft, EdgeBlocks::Trim);
    QCOMPARE(outcome.kind, Kind::Failed);
    // The failure carries its number, and the cut file stays as it was.
    QCOMPARE(outcome.error.number, 481);
    QCOMPARE(readFile(cut), whole.left(whole.size() * 2 / 3));

    const lossless::Outcome gone =
        lossless::transformFile(dir.filePath(QStringLiteral("gone.jpg")), Operation::TurnLeft, EdgeBlocks::Trim);
    QCOMPARE(gone.kind, Kind::Failed);
    // A missing file fails as well, with a number of its own.
    QCOMPARE(gone.error.number, 53);
}

void TestLosslessTurn::anInterruptedWriteLeavesTheOriginal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray original = encode(blocks(64, 48, 8, false), 2, 2, {6, false});
    writeFile(path, original);
    int written = 0;
    // The disk fills half way through.
    const auto halfThenFail = [&written](QIODevice& out, const QByteArray& bytes) {
        written = int(out.write(bytes.left(bytes.size() / 2)));
        return false;
    };
    const lossless::Outcome outcome =
        lossless::transformFile(path, Operation::TurnLeft, EdgeBlocks::Refuse, halfThenFail);
    QCOMPARE(outcome.kind, Kind::Failed);
    // Shows that writing did begin before the failure, so the check below covers a partly written
    // output.
    QVERIFY(written > 0);
    QCOMPARE(readFile(path), original);
    // Hidden files are listed too, so no partial temporary file may remain next to the photo.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
}

void TestLosslessTurn::hostileExifReadsAsNoTag()
{
    // 4:4:4 over 16x16 with little-endian EXIF orientation 6. It must read correctly before the
    // damaged copies mean anything.
    const QByteArray good = encode(blocks(16, 16, 8, false), 1, 1, {6, true});
    QVERIFY(jpegexif::findOrientation(good));
    // The offsets below count from this tag. exifAt + 6 is the start of the TIFF block, where
    // exif() put each field.
    const qsizetype exifAt = good.indexOf(QByteArray("Exif\0\0", 6));
    QVERIFY(exifAt > 0);
    // IFD0 past the segment, entries running off it, a LONG orientation, a segment length past
    // the file, a file cut inside the block.
    const auto damaged = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Overwrites the IFD0 offset at TIFF offset 4.
    const QByteArray farIfd = damaged(exifAt + 6 + 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
    // Overwrites the entry count at TIFF offset 8 and also the orientation entry's tag at offset
    // 22, so the orientation is not the tag found.
    const QByteArray manyEntries =
        damaged(exifAt + 6 + 8, QByteArray("\xFF\xFF", 2)).replace(exifAt + 6 + 22, 2, QByteArray("\x13\x01", 2));
    // TIFF offset 24 is the orientation's type field, set to LONG here.
    const QByteArray notShort = damaged(exifAt + 6 + 24, QByteArray("\x04\x00", 2));
    // The two bytes before the tag are the APP1 length field.
    const QByteArray longSegment = damaged(exifAt - 2, QByteArray("\xFF\xF0", 2));
    // The last case ends the file 10 bytes into the segment, inside the TIFF header. Each case
    // must read as having no tag, report orientation 1, and make resetOrientation fail without
    // changing a byte.
    for (const QByteArray& bytes : {farIfd, manyEntries, notShort, longSegment, good.left(exifAt + 10)}) {
        QVERIFY(!jpegexif::findOrientation(bytes));
        QCOMPARE(jpegexif::orientation(bytes), 1);
        QByteArray copy = bytes;
        QVERIFY(!jpegexif::resetOrientation(copy));
        QCOMPARE(copy, bytes);
    }
}

void TestLosslessTurn::aPictureOverTheLimitIsRefusedBeforeItsMemory()
{
    // A few bytes that claim 30000 x 30000: their coefficients would pass the decoding limit.
    QByteArray unused;
    // A 16x16 fixture whose header claims 30000 x 30000. The call must fail on the size it claims,
    // before allocating memory for it.
    const lossless::Outcome huge = lossless::transformJpeg(fixtures::jpegClaiming(16, 16, QSize(30000, 30000)),
                                                           Operation::TurnLeft, EdgeBlocks::Trim, &unused);
    QCOMPARE(huge.kind, Kind::Failed);
    QCOMPARE(huge.error.number, 7);
    const QByteArray small = encode(blocks(64, 48, 8, false), 1, 1);
    // The last argument lowers the limit. At 64*48*6 bytes it fails with the same number as the
    // huge claim, and the next call shows that adding the file's own size lets it pass.
    QCOMPARE(lossless::transformJpeg(small, Operation::TurnLeft, EdgeBlocks::Trim, &unused, nullptr, 64 * 48 * 6)
                 .error.number,
             7);
    QCOMPARE(lossless::transformJpeg(small, Operation::TurnLeft, EdgeBlocks::Trim, &unused, nullptr,
                                     64 * 48 * 6 + small.size())
                 .kind,
             Kind::Done);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestLosslessTurn)
#include "tst_lossless_turn.moc"
