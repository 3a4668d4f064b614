// Run-length encoded BMP files (RLE8, RLE4) whose escapes leave pixels unset: those pixels are
// transparent (the views draw them over white), and a file whose data is cut short is refused.
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QtTest>

namespace {

// Pixels the stream never sets are expected to be fully transparent zero, and the comparison is
// exact, so a skipped pixel filled with black or white would fail.
const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
const QRgb T = qRgba(0, 0, 0, 0);  // skipped
// Palette index 0 is red, 1 green, 2 blue and 3 white, so in the streams below a run of 2 of index
// 1 reads as G G.
const QList<QRgb> kPalette{R, G, B, W};
// Twelve expected colours per row of data, listed top row first, while the stream starts with the
// bottom row.
const QSize kSize(4, 3);

// Each int becomes one byte, so the streams can be written as plain numbers and nibble pairs.
QByteArray codes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

}  // namespace

class BmpRleTest : public QObject {
    Q_OBJECT
private slots:
    void skippedPixelsAreTransparent_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 481 is the only error number an empty expected list accepts.
        QTest::addColumn<QList<QRgb>>("expected");  // rows from the top; empty: refused (481)
        const auto rle8 = [](std::initializer_list<int> stream) {
            return fixtures::bmpRleStream(8, kSize, kPalette, codes(stream));
        };
        const auto rle4 = [](std::initializer_list<int> stream) {
            return fixtures::bmpRleStream(4, kSize, kPalette, codes(stream));
        };
        // The data starts with the bottom row. 0 0: end of line; 0 1: end of bitmap;
        // 0 2 dx dy: delta; 0 n ...: n pixels as they are, padded to a word.
        QTest::newRow("rle8 whole") << rle8({4, 0, 0, 0, 2, 1, 2, 2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0, 1})
                                    << QList<QRgb>{W, B, G, R, G, G, B, B, R, R, R, R};
        QTest::newRow("rle8 whole, no end-of-bitmap after the last row")
            << rle8({4, 0, 0, 0, 4, 1, 0, 0, 4, 2, 0, 0}) << QList<QRgb>{B, B, B, B, G, G, G, G, R, R, R, R};
        // Worked trace: 1 R at the bottom left, then delta 2,1 moves to x 3 on the middle row,
        // where 1 G lands; 0 0 goes to the top row, which gets 4 B.
        QTest::newRow("rle8 delta") << rle8({1, 0, 0, 2, 2, 1, 1, 1, 0, 0, 4, 2, 0, 1})
                                    << QList<QRgb>{B, B, B, B, T, T, T, G, R, T, T, T};
        // The delta jumps beyond the top row; the two white pixels stay and the rest is
        // transparent, with no refusal.
        QTest::newRow("rle8 delta past the last row")
            << rle8({2, 3, 0, 2, 0, 5}) << QList<QRgb>{T, T, T, T, T, T, T, T, W, W, T, T};
        QTest::newRow("rle8 early end of line")
            << rle8({2, 0, 0, 0, 0, 0, 4, 3, 0, 1}) << QList<QRgb>{W, W, W, W, T, T, T, T, R, R, T, T};
        QTest::newRow("rle8 early end of bitmap")
            << rle8({4, 0, 0, 0, 0, 1}) << QList<QRgb>{T, T, T, T, T, T, T, T, R, R, R, R};
        // Three index bytes plus one pad byte keep the next escape word-aligned, so the 0 after 3
        // is not read as a pixel.
        QTest::newRow("rle8 odd absolute run, padded")
            << rle8({0, 3, 1, 2, 3, 0, 0, 1}) << QList<QRgb>{T, T, T, T, T, T, T, T, G, B, W, T};
        // These are refused, unlike the row just above that stops after all three rows have been
        // ended: here the data runs out inside a run, an escape or the first row.
        QTest::newRow("rle8 cut in a row") << rle8({4, 0, 0, 0, 2, 1}) << QList<QRgb>{};
        QTest::newRow("rle8 cut in an absolute run") << rle8({0, 4, 1}) << QList<QRgb>{};
        QTest::newRow("rle8 cut in a delta") << rle8({0, 2, 1}) << QList<QRgb>{};
        QTest::newRow("rle8 no data") << rle8({}) << QList<QRgb>{};

        // RLE4: a run alternates the two nibbles of its byte.
        QTest::newRow("rle4 whole") << rle4({4, 0x01, 0, 0, 4, 0x22, 0, 0, 0, 4, 0x32, 0x10, 0, 0, 0, 1})
                                    << QList<QRgb>{W, B, G, R, B, B, B, B, R, G, R, G};
        // Bottom row R G R from three nibbles; the middle row skips one pixel by delta, then the
        // absolute nibbles 2,3,1 give B W G, and the last nibble of 0x10 is unused.
        QTest::newRow("rle4 delta, odd runs") << rle4({3, 0x01, 0, 0, 0, 2, 1, 0, 0, 3, 0x23, 0x10, 0, 0, 0, 1})
                                              << QList<QRgb>{T, T, T, T, T, B, W, G, R, G, R, T};
        QTest::newRow("rle4 early end of line")
            << rle4({1, 0x33, 0, 0, 2, 0x12, 0, 0, 0, 1}) << QList<QRgb>{T, T, T, T, G, B, T, T, W, T, T, T};
        // One row ended, then nothing: refused, as in the RLE8 cut cases.
        QTest::newRow("rle4 cut") << rle4({4, 0x01, 0, 0}) << QList<QRgb>{};
    }
    void skippedPixelsAreTransparent()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QRgb>, expected);
        const auto picture = LoadPictureData(file);
        if (expected.isEmpty()) {
            QVERIFY(!picture.ok());
            QCOMPARE(picture.error().number, 481);
            return;
        }
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), kSize);
        // ARGB32 is expected even for the whole-bitmap rows, which set every pixel.
        QCOMPARE(picture->format(), QImage::Format_ARGB32);
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                // y 0 is the top row, so this checks that the loader flips the bottom-up data.
                const QRgb want = expected[y * kSize.width() + x];
                const QRgb got = picture->pixel(x, y);
                QVERIFY2(
                    got == want,
                    qPrintable(QStringLiteral("(%1, %2): %3, not %4").arg(x).arg(y).arg(got, 8, 16).arg(want, 8, 16)));
            }
    }
};

QTEST_GUILESS_MAIN(BmpRleTest)
#include "tst_bmp_rle.moc"
