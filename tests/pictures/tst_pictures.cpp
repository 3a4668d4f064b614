/*
 * Checks that pictures load, convert and save as expected. Each row builds its file in one
 * temporary folder, made by ImageMagick's convert, by Qt or by the fixture encoders. The file is
 * then read through LoadPicture or LoadPictureData and compared with a picture worked out
 * separately: exactly, or within a per-channel tolerance at the four quadrant centres. Damaged,
 * oversized, unreadable and non-regular files must fail with a given error number and a
 * description. A 60-second wait on a detached thread fails a row that hangs. Saving must write
 * 24-bit BMP whatever the file is named, and leave an existing file untouched when it fails.
 */
#include "pictures/ColourConversion.h"
#include "pictures/Pictures.h"
#include "support/ColourFixtures.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Five colours, exactly representable in every variant below (palette, 565, 1-bit excepted).
QImage quadrantPicture()
{
    // At 16 by 12, the quarter and three-quarter points used by the tolerant comparison fall at x
    // 4 and 12 and y 3 and 9, one in each quadrant.
    return fixtures::quadrants(16, 12);
}

// The top-left 8 by 6 block is black and the rest white, so the picture holds only the two colours
// a bilevel BMP can store exactly.
QImage blackAndWhite()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// 5-6-5 bits widened by repeating their top bits, so full white stays white.
QImage quantized565(const QImage& image)
{
    // Each lambda keeps the channel's top bits and fills the freed low bits with copies of its
    // highest ones. Example: 255 gives 0xf8 | 7 = 255, and 128 gives 128 | 4 = 132 for five bits
    // and 128 | 2 = 130 for six.
    const auto five = [](int v) { return (v & 0xf8) | (v >> 5); };
    const auto six = [](int v) { return (v & 0xfc) | (v >> 6); };
    // Working on a copy leaves the caller's picture as it was; size and format carry over
    // unchanged.
    QImage out = image;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            out.setPixel(x, y, qRgb(five(qRed(c)), six(qGreen(c)), five(qBlue(c))));
        }
    return out;
}

// The colours ImageMagick's CMYK JPEG of `image` stands for: its inks (black taken out of the
// three) read through the press profile, as a CMYK file without a profile is.
QImage throughPress(const QImage& image)
{
    // The profile's bytes are read once and used for every pixel below.
    const QByteArray press = colourfixtures::fromSystem(colour::pressProfilePath());
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    QList<quint32> inks;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            // Channels become ink amounts from 0 to 1, where white is no ink and black is full
            // ink.
            const double r = 1 - qRed(c) / 255.0, g = 1 - qGreen(c) / 255.0, b = 1 - qBlue(c) / 255.0;
            // Black takes the part all three inks share. Example: pure red has r = 0 and g = b =
            // 1, so k = 0 and the inks are 0, 255 and 255.
            const double k = std::min({r, g, b});
            // Pure black has k = 1, which would divide by zero; there the three colour inks are
            // set to 0 and black alone carries the colour.
            const auto ink = [k](double v) { return k >= 1 ? 0 : int(std::lround((v - k) / (1 - k) * 255)); };
            inks.append(colourfixtures::inks(ink(r), ink(g), ink(b), int(std::lround(k * 255))));
        }
    // The inks list is in row-major order, so colour y * width + x belongs back at pixel (x, y) in
    // the loop below.
    const QList<QRgb> colours = colourfixtures::lcmsSrgb(press, inks, colourfixtures::Pixels::Cmyk);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, colours[y * out.width() + x]);
    return out;
}

// ImageMagick's own grey version of a file, written lossless, as the reference for its JPEG.
QImage greyOf(const QString& source, const QString& png)
{
    // When convert fails, an unfilled 16 by 12 picture of the reference size is returned so the
    // table can still be built; that row is skipped or fails later, when convert is needed again.
    if (!fixtures::convert({source, "-colorspace", "Gray", png}))
        return QImage(16, 12, QImage::Format_RGB32);
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array. Callers that check headers or sizes then
    // fail on their comparisons rather than here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool near(QRgb a, QRgb b, int tolerance)
{
    // Only red, green and blue are compared; alpha is ignored.
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}
}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole test object, so files written by a _data function are still
    // there when its rows run.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void loadsEveryVariant_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("convertArgs");  // empty: the file is made by Qt or our encoder
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("tolerance");  // per channel; 0 = exact everywhere, else quadrant centres

        // Every source file is written while the table is built; each row only reads or converts
        // what is here.
        const QImage q = quadrantPicture();
        QVERIFY(fixtures::save(q, path("src.png"), "png"));
        QVERIFY(fixtures::save(blackAndWhite(), path("bw.png"), "png"));
        // Rows with an empty argument list rely on these files existing already, so these writes
        // must succeed before any row runs.
        QVERIFY(fixtures::writeFile(path("rle4.bmp"), fixtures::bmpRle4(q)));
        QVERIFY(fixtures::writeFile(path("topdown.bmp"), fixtures::bmpTopDown24(q)));
        QVERIFY(fixtures::save(q, path("qt24.bmp"), "bmp"));
        QVERIFY(fixtures::writeFile(path("ours.gif"), fixtures::gif(q)));

        const QString src = path("src.png");
        // bw.png is the source here, not src.png, because a bilevel file holds only black and
        // white; the expected picture is that same black-and-white one.
        QTest::newRow("bmp 1-bit") << "b1.bmp"
                                   << QStringList{path("bw.png"), "-type", "bilevel", "BMP3:" + path("b1.bmp")}
                                   << blackAndWhite() << 0;
        QTest::newRow("bmp 4-bit") << "p4.bmp"
                                   << QStringList{src, "-type", "palette", "-depth", "4", "BMP3:" + path("p4.bmp")} << q
                                   << 0;
        QTest::newRow("bmp 8-bit rle") << "rle8.bmp" << QStringList{src,         "-type", "palette",
                                                                    "-compress", "RLE",   "BMP3:" + path("rle8.bmp")}
                                       << q << 0;
        QTest::newRow("bmp 4-bit rle") << "rle4.bmp" << QStringList{} << q << 0;
        // The 16-bit file keeps 5, 6 and 5 bits per channel, so the reference is the source passed
        // through the same widening.
        QTest::newRow("bmp 16-bit")
            << "r565.bmp"
            << QStringList{src, "-type", "truecolor", "-define", "bmp:subtype=RGB565", "BMP:" + path("r565.bmp")}
            << quantized565(q) << 0;
        QTest::newRow("bmp 24-bit") << "qt24.bmp" << QStringList{} << q << 0;
        QTest::newRow("bmp 32-bit") << "a32.bmp"
                                    << QStringList{src, "-type", "truecolormatte", "BMP:" + path("a32.bmp")} << q << 0;
        QTest::newRow("bmp top-down") << "topdown.bmp" << QStringList{} << q << 0;
        // JPEG is lossy, so only the quadrant centres are checked, each within 24 per channel.
        QTest::newRow("jpeg baseline") << "base.jpg" << QStringList{src, "-quality", "95", path("base.jpg")} << q << 24;
        QTest::newRow("jpeg progressive")
            << "prog.jpg" << QStringList{src, "-quality", "95", "-interlace", "Plane", path("prog.jpg")} << q << 24;
        QTest::newRow("jpeg greyscale") << "grey.jpg"
                                        << QStringList{src, "-colorspace", "Gray", "-quality", "95", path("grey.jpg")}
                                        << greyOf(src, path("grey.png")) << 24;
        // The reference goes through the press profile as the decoder reads an unprofiled CMYK
        // file; a wider tolerance of 40 covers compression plus ink rounding.
        QTest::newRow("jpeg cmyk") << "cmyk.jpg"
                                   << QStringList{src, "-colorspace", "CMYK", "-quality", "95", path("cmyk.jpg")}
                                   << throughPress(q) << 40;
        QTest::newRow("gif") << "one.gif" << QStringList{src, path("one.gif")} << q << 0;
        QTest::newRow("gif of the test writer") << "ours.gif" << QStringList{} << q << 0;
        QTest::newRow("png") << "src.png" << QStringList{} << q << 0;
        QTest::newRow("tiff") << "pic.tif" << QStringList{src, path("pic.tif")} << q << 0;
        // A .dib file is written as BMP3 data and must load the same as a .bmp.
        QTest::newRow("dib name") << "pic.dib" << QStringList{src, "BMP3:" + path("pic.dib")} << q << 0;
        // JPEG data behind a .gif name must still load as JPEG.
        QTest::newRow("jpeg named gif") << "photo.gif"
                                        << QStringList{src, "-quality", "95", "JPEG:" + path("photo.gif")} << q << 24;
    }
    void loadsEveryVariant()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, convertArgs);
        QFETCH(QImage, expected);
        QFETCH(int, tolerance);
        // Only rows that need convert can be skipped when it is missing; rows with files made by
        // Qt or the fixtures always run.
        if (!convertArgs.isEmpty()) {
            if (!fixtures::hasConvert())
                QSKIP("ImageMagick convert is not installed");
            QString why;
            QVERIFY2(fixtures::convert(convertArgs, &why), qPrintable(why));
        }
        const auto picture = LoadPicture(path(file));
        // The error message is built only on failure; calling error() on a good result is avoided.
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), expected.size());
        if (tolerance == 0) {
            // Exact rows compare every pixel with the top byte masked off, so a decoder that gives
            // opaque or unset alpha still matches.
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    QVERIFY2((picture->pixel(x, y) & 0xffffff) == (expected.pixel(x, y) & 0xffffff),
                             qPrintable(QStringLiteral("pixel %1,%2: %3 vs %4")
                                            .arg(x)
                                            .arg(y)
                                            .arg(picture->pixel(x, y), 0, 16)
                                            .arg(expected.pixel(x, y), 0, 16)));
        } else {
            const int w = expected.width(), h = expected.height();
            // For 16 by 12 these are (4,3), (12,3), (4,9) and (12,9), the centres of the four
            // quadrants, away from the edges where JPEG blurs colours together.
            for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                                   QPoint(3 * w / 4, 3 * h / 4)})
                QVERIFY2(near(picture->pixel(p), expected.pixel(p), tolerance),
                         qPrintable(QStringLiteral("pixel %1,%2: %3 vs %4")
                                        .arg(p.x())
                                        .arg(p.y())
                                        .arg(picture->pixel(p), 0, 16)
                                        .arg(expected.pixel(p), 0, 16)));
        }
    }

    void gifGivesFirstFrame()
    {
        if (!fixtures::hasConvert())
            QSKIP("ImageMagick convert is not installed");
        QString why;
        // Two xc images written to one GIF become two frames, red first and blue second.
        QVERIFY2(fixtures::convert({"-size", "10x8", "xc:red", "-size", "10x8", "xc:blue", path("anim.gif")}, &why),
                 qPrintable(why));
        const auto picture = LoadPicture(path("anim.gif"));
        QVERIFY(picture.ok());
        QCOMPARE(picture->size(), QSize(10, 8));
        // A red centre pixel shows the loader kept the first frame, not the last.
        QCOMPARE(picture->pixel(5, 4) & 0xffffff, 0xff0000u);
    }

    void iconsGiveFirstEntryAtOwnSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cursor");
        QTest::newRow("ico") << "two.ico" << false;
        QTest::newRow("cur") << "two.cur" << true;
    }
    void iconsGiveFirstEntryAtOwnSize()
    {
        QFETCH(QString, file);
        QFETCH(bool, cursor);
        if (!fixtures::hasConvert())
            QSKIP("ImageMagick convert is not installed");
        QString why;
        // The 48 by 48 entry comes first, so a loader picking the largest or the first entry gives
        // green; ImageMagick's green is 0x008000, not full green.
        QVERIFY2(fixtures::convert({"-size", "48x48", "xc:green", "-size", "16x16", "xc:red", "ICO:" + path("two.ico")},
                                   &why),
                 qPrintable(why));
        if (cursor) {
            // A cursor file is an icon directory with type 2 (no installed tool writes one).
            QByteArray bytes = readAll(path("two.ico"));
            // Byte 2 is the low byte of the directory's type field; switching it from 1 to 2 turns
            // the icon into a cursor with nothing else changed.
            bytes[2] = 2;
            QVERIFY(fixtures::writeFile(path(file), bytes));
        }
        const auto picture = LoadPicture(path(file));
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        // The size must be that of the first entry, not the 16 by 16 one and not a rescale.
        QCOMPARE(picture->size(), QSize(48, 48));
        QCOMPARE(picture->pixel(24, 24) & 0xffffff, 0x008000u);
    }

    void jpegIsShownUpright()
    {
        QVERIFY(fixtures::save(quadrantPicture(), path("plain.jpg"), "jpeg"));
        // Orientation 6: the stored picture must be turned a quarter clockwise to stand upright.
        QVERIFY(fixtures::writeFile(path("turned.jpg"), fixtures::withExifOrientation(readAll(path("plain.jpg")), 6)));
        const auto picture = LoadPicture(path("turned.jpg"));
        QVERIFY(picture.ok());
        // The stored picture is 16 wide and 12 high; a quarter turn swaps them.
        QCOMPARE(picture->size(), QSize(12, 16));  // the upright size
        // The red top-left quadrant is now top-right, the blue bottom-left one top-left.
        QVERIFY(near(picture->pixel(9, 4), qRgb(255, 0, 0), 24));
        QVERIFY(near(picture->pixel(2, 4), qRgb(0, 0, 255), 24));
    }

    void embeddedProfileIsConvertedToSrgb()
    {
        QImage wide(4, 4, QImage::Format_RGB32);
        wide.fill(qRgb(60, 170, 90));
        wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        QVERIFY(fixtures::save(wide, path("adobe.png"), "png"));
        QImage expected = wide;
        expected.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
        // The Adobe RGB to sRGB conversion must change this colour, or the check below would pass
        // with no conversion done.
        QVERIFY(expected.pixel(1, 1) != wide.pixel(1, 1));
        const auto picture = LoadPicture(path("adobe.png"));
        QVERIFY(picture.ok());
        // A tolerance of 1 allows for rounding differences between Qt's conversion and the
        // loader's.
        QVERIFY(near(picture->pixel(1, 1), expected.pixel(1, 1), 1));
    }

    void badFilesGiveErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");

        // At 64 by 48 the files are large enough that half of each still holds a whole header, so
        // the cuts below fall inside the pixel data.
        const QImage big = fixtures::quadrants(64, 48);
        QVERIFY(fixtures::save(big, path("ok.jpg"), "jpeg"));
        QVERIFY(fixtures::save(big, path("ok.bmp"), "bmp"));
        QVERIFY(fixtures::save(big, path("ok.png"), "png"));
        const QByteArray jpeg = readAll(path("ok.jpg"));
        const QByteArray bmp = readAll(path("ok.bmp"));
        const QByteArray png = readAll(path("ok.png"));

        QVERIFY(fixtures::writeFile(path("text.jpg"), "just some words, not a picture\n"));
        QVERIFY(fixtures::writeFile(path("empty.bmp"), QByteArray()));
        // Halving a file keeps its headers and loses part of the pixel data.
        QVERIFY(fixtures::writeFile(path("cut.jpg"), jpeg.left(jpeg.size() / 2)));
        QVERIFY(fixtures::writeFile(path("cut.bmp"), bmp.left(bmp.size() / 2)));
        QVERIFY(fixtures::writeFile(path("cut.png"), png.left(png.size() / 2)));
        // A text chunk claiming more bytes than the file holds, before a whole end chunk.
        QByteArray longText = png;
        // Four bytes before the IEND type sit its length field, so inserting there puts the new
        // chunk just ahead of the whole end chunk.
        const qsizetype iend = longText.lastIndexOf("IEND") - 4;
        QVERIFY(iend > 8);
        // The four length bytes claim far more than the 16 bytes of keyword and text that follow,
        // so the chunk runs past the end of the file.
        longText.insert(iend,
                        QByteArrayLiteral("\0\0\x25\x74"
                                          "tEXt"
                                          "date:modify\0"
                                          "2026"));
        QVERIFY(fixtures::writeFile(path("longtext.png"), longText));
        // Found by fuzzing: Qt's reader spent seconds on this one before refusing it.
        QFile slowPng(qEnvironmentVariable("NIMBORA_TEST_DATA")
                      + QStringLiteral("/pictures/png-text-chunk-past-the-end.png"));
        QVERIFY(slowPng.open(QIODevice::ReadOnly));
        QVERIFY(fixtures::writeFile(path("fuzzed.png"), slowPng.readAll()));
        // Twenty bytes keep the start of the JPEG's headers but no scan.
        QVERIFY(fixtures::writeFile(path("header.jpg"), jpeg.left(20)));

        // Headers that claim 60000 x 60000 pixels (14 GB decoded).
        QByteArray hugeBmp = bmp;
        // In a BMP info header the width is at offset 18 and the height at 22. 60000 by 60000 at 4
        // bytes per pixel is 14.4 GB, while the file still holds only 64 by 48 pixels.
        qToLittleEndian<qint32>(60000, hugeBmp.data() + 18);
        qToLittleEndian<qint32>(60000, hugeBmp.data() + 22);
        QVERIFY(fixtures::writeFile(path("huge.bmp"), hugeBmp));
        // This JPEG claims a size past the decoding limit, so it must fail with 7 like the big
        // JPEG test, not with 481.
        QVERIFY(fixtures::writeFile(path("huge.jpg"), fixtures::jpegClaiming(64, 48, QSize(60000, 60000))));

        // Damaged files their decoders would show padded: a GIF with black, a JPEG with grey.
        const QByteArray gif = fixtures::gif(big);
        // Cut GIFs must be refused even though a decoder could pad the missing rows with black.
        QVERIFY(fixtures::writeFile(path("cut.gif"), gif.left(gif.size() / 2)));
        QVERIFY(fixtures::writeFile(path("short.gif"), gif.chopped(1)));
        QByteArray tallJpeg = jpeg;  // claims ten times the rows and columns its scan holds
        // FF C0 marks the baseline frame header: marker, two length bytes and the precision byte
        // come first, so the height is at +5 and the width at +7.
        const qsizetype sof = tallJpeg.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        // 48 rows become 480 and 64 columns become 640, ten times what the scan data holds.
        qToBigEndian<quint16>(480, tallJpeg.data() + sof + 5);
        qToBigEndian<quint16>(640, tallJpeg.data() + sof + 7);
        QVERIFY(fixtures::writeFile(path("tall.jpg"), tallJpeg));

        // A placeable metafile header: refused until the metafile player is in.
        QByteArray wmf(64, '\0');
        // The first four bytes carry the placeable metafile key; the rest of the 64-byte header
        // stays zero.
        qToLittleEndian<quint32>(0x9AC6CDD7u, wmf.data());
        QVERIFY(fixtures::writeFile(path("drawing.wmf"), wmf));

        QTest::newRow("missing file") << "nothing.jpg" << 53;
        QTest::newRow("missing folder") << "nowhere/nothing.jpg" << 76;
        QTest::newRow("folder") << "." << 75;
        QTest::newRow("not a picture") << "text.jpg" << 481;
        QTest::newRow("empty") << "empty.bmp" << 481;
        QTest::newRow("truncated jpeg") << "cut.jpg" << 481;
        QTest::newRow("truncated bmp") << "cut.bmp" << 481;
        QTest::newRow("truncated png") << "cut.png" << 481;
        QTest::newRow("png chunk longer than the file") << "longtext.png" << 481;
        QTest::newRow("png chunk past the end, fuzzed") << "fuzzed.png" << 481;
        QTest::newRow("jpeg header only") << "header.jpg" << 481;
        QTest::newRow("bmp lying about size") << "huge.bmp" << 481;
        QTest::newRow("jpeg over the decoding limit") << "huge.jpg" << 7;
        QTest::newRow("metafile") << "drawing.wmf" << 481;
        QTest::newRow("gif cut at half") << "cut.gif" << 481;
        QTest::newRow("gif a byte short") << "short.gif" << 481;
        QTest::newRow("jpeg holding less than its header claims") << "tall.jpg" << 481;

        // Not regular files: opening a FIFO blocks, a device reads without end.
        const auto at = [this](const char* name) { return QFile::encodeName(path(name)); };
        // Opening a FIFO for reading blocks until a writer appears, so the loader must refuse it
        // as not a regular file before it opens it.
        QCOMPARE(::mkfifo(at("fifo.jpg").constData(), 0600), 0);
        QCOMPARE(::symlink("/dev/zero", at("zero.bmp").constData()), 0);
        // Each link must be followed to what it points at, a FIFO here, before the file is judged.
        QCOMPARE(::symlink(at("fifo.jpg").constData(), at("tofifo.gif").constData()), 0);
        // A name that is not UTF-8 comes back from Qt with replacement characters.
        const QByteArray undecodable = at("foto") + "\xE9.jpg";
        {
            QFile raw;
            // The file is made through ::open with the raw bytes, because a QFile given a decoded
            // name would create a different file.
            const int fd = ::open(undecodable.constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            // AutoCloseHandle closes the descriptor when raw goes out of scope at the closing
            // brace, so the JPEG is complete before any row reads it.
            QVERIFY(raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QVERIFY(raw.write(jpeg) == jpeg.size());
        }
        QTest::newRow("fifo") << "fifo.jpg" << 75;
        QTest::newRow("link to a device") << "zero.bmp" << 75;
        QTest::newRow("link to a fifo") << "tofifo.gif" << 75;
        // The decoded name holds replacement characters. It names no file on disk, so the expected
        // result is 53, the same as a missing file. The folder and its slash are cut off because
        // path() adds them back.
        QTest::newRow("name not valid UTF-8") << QFile::decodeName(undecodable).mid(m_dir.path().size() + 1) << 53;
    }
    void badFilesGiveErrors()
    {
        QFETCH(QString, file);
        QFETCH(int, number);
        // On a thread of its own, so a hang fails the row instead of blocking the suite.
        auto done = std::make_shared<std::promise<Result<QImage>>>();
        auto answer = done->get_future();
        // The thread is detached so a hang does not block the suite; a hung thread is left running
        // until the process ends.
        std::thread([done, p = path(file)] { done->set_value(LoadPicture(p)); }).detach();
        QVERIFY2(answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready, "no answer: it hangs");
        const auto picture = answer.get();
        QVERIFY(!picture.ok());
        QCOMPARE(picture.error().number, number);
        // Every error must carry a description as well as its number.
        QVERIFY(!picture.error().description.isEmpty());
    }

    // A folder that may not be entered hides its files: reading one is an access error, as for
    // a file that may not be read, not a file that is missing.
    void fileInAFolderThatMayNotBeEnteredIsAnAccessError()
    {
        // Root ignores folder and file permissions, so the access errors cannot occur.
        if (::geteuid() == 0)
            QSKIP("root enters every folder: run this test as an ordinary user to see it");
        QTemporaryDir dir;
        const QString closed = dir.filePath("closed");
        QVERIFY(QDir(dir.path()).mkdir("closed"));
        QVERIFY(fixtures::save(fixtures::quadrants(8, 8), closed + "/a.bmp", "BMP"));
        // A two-byte file is enough here, since it must fail on access before any decoding.
        QVERIFY(fixtures::writeFile(path("unreadable.bmp"), "BM"));
        QCOMPARE(::chmod(QFile::encodeName(path("unreadable.bmp")).constData(), 0), 0);
        // Mode 0600 on a folder allows listing it but not reaching the files inside.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0600), 0);  // readable, not enterable
        const auto number = [](const QString& file) {
            const auto picture = LoadPicture(file);
            return picture.ok() ? 0 : picture.error().number;
        };
        // An existing file behind the closed folder gives 75, the same number as an unreadable
        // file.
        QCOMPARE(number(closed + "/a.bmp"), 75);
        // A missing name there also gives 75, since the folder cannot be searched to tell whether
        // it exists.
        QCOMPARE(number(closed + "/missing.bmp"), 75);  // whether it is there cannot be known
        QCOMPARE(number(path("unreadable.bmp")), 75);
        // With search rights back, the same missing name gives 53. This step also lets the
        // temporary folder remove a.bmp afterwards.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
        QCOMPARE(number(closed + "/missing.bmp"), 53);
        QCOMPARE(::chmod(QFile::encodeName(path("unreadable.bmp")).constData(), 0600), 0);
    }

    void bmpVariantsGiveTheirColours_data()
    {
        using fixtures::BmpLayout;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QRgb>>("expected");  // one row, left to right; empty: refused

        const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
        // Each row is a BMP one pixel high and as wide as the number of values given.
        const auto row = [](const BmpLayout& layout, const QList<quint32>& values) {
            return fixtures::bmp(layout, int(values.size()), values);
        };
        // The standard masks for 5-5-5 and 5-6-5 sixteen-bit pixels, red first.
        const QList<quint32> m555{0x7C00, 0x03E0, 0x001F}, m565{0xF800, 0x07E0, 0x001F};

        // Narrow fields repeat their top bits: 16 of 5 bits is 132, 32 of 6 bits is 130.
        QTest::newRow("16-bit 5-5-5") << row({40, 16, 0, {}, {}}, {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x4210, 0})
                                      << QList<QRgb>{white, red, green, blue, qRgb(132, 132, 132), qRgb(0, 0, 0)};
        QTest::newRow("16-bit 5-5-5 bit fields")
            << row({40, 16, 3, m555, {}}, {0x7FFF, 0x4210}) << QList<QRgb>{white, qRgb(132, 132, 132)};
        // 0x8410 has red 16 of 5 bits, green 32 of 6 bits and blue 16 of 5 bits, which widen to
        // 132, 130 and 132.
        QTest::newRow("16-bit 5-6-5 bit fields") << row({40, 16, 3, m565, {}}, {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410})
                                                 << QList<QRgb>{white, red, green, blue, qRgb(132, 130, 132)};
        QTest::newRow("52-byte header 5-6-5")
            << row({52, 16, 3, m565, {}}, {0xFFFF, 0x07E0}) << QList<QRgb>{white, green};
        // Red has 2 bits, green 3 and blue 1. Red 2 of 3 repeats to 10101010 = 170; green 0x0004
        // is 2 of 7 and repeats to 01001001 = 73.
        QTest::newRow("16-bit 2-3-1") << row({40, 16, 3, {0x0030, 0x000E, 0x0001}, {}},
                                             {0x003F, 0x0020, 0x0004, 0x0001})
                                      << QList<QRgb>{white, qRgb(170, 0, 0), qRgb(0, 73, 0), blue};
        // 0x8F00 has alpha 8 of 15, which repeats to 0x88, red 15 and no green or blue.
        QTest::newRow("16-bit 4-4-4-4 alpha")
            << row({56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, {}}, {0xFFFF, 0x8F00, 0xF0F0})
            << QList<QRgb>{white, qRgba(255, 0, 0, 0x88), green};
        // 0x400F holds green 256 of 511, which widens to 128. 0x001F holds blue 1 of 3, which is
        // 85; its alpha field is full, so it is opaque.
        QTest::newRow("16-bit 1-9-2-4 alpha")
            << row({56, 16, 3, {0x8000, 0x7FC0, 0x0030, 0x000F}, {}}, {0xFFFF, 0x800F, 0x400F, 0x001F})
            << QList<QRgb>{white, red, qRgb(0, 128, 0), qRgb(0, 0, 85)};
        // Two-bit alpha 2 gives 170 and 1 gives 85. In 0xE0000000, alpha 3 is opaque and red 512
        // of 1023 widens to 128.
        QTest::newRow("32-bit 10-10-10-2 alpha")
            << row({56, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, {}},
                   {0xFFFFFFFF, 0xBFF00000, 0x400FFC00, 0xC00003FF, 0xE0000000})
            << QList<QRgb>{white, qRgba(255, 0, 0, 170), qRgba(0, 255, 0, 85), blue, qRgb(128, 0, 0)};
        // Full masks in all three fields give the pure colours; with no alpha mask every pixel is
        // opaque.
        QTest::newRow("32-bit 11-11-10") << row({40, 32, 3, {0xFFE00000, 0x001FFC00, 0x000003FF}, {}},
                                                {0xFFFFFFFF, 0xFFE00000, 0x001FFC00, 0x000003FF})
                                         << QList<QRgb>{white, red, green, blue};
        QTest::newRow("56-byte header 8-8-8-8")
            << row({56, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}}, {0x80FF0000, 0xFF00FF00})
            << QList<QRgb>{qRgba(255, 0, 0, 128), green};
        // Without a mask naming it, the fourth byte of a 32-bit pixel is not alpha.
        QTest::newRow("32-bit plain, 124-byte header")
            << row({124, 32, 0, {}, {}}, {0x00FF0000, 0x120000FF}) << QList<QRgb>{red, blue};

        // 300 entries are more than an 8-bit index can reach; pixels may only use the first 256.
        QList<QRgb> longPalette;
        for (int i = 0; i < 300; ++i)
            longPalette.append(qRgb(i % 256, 7, 9));
        // Entry 255 is changed from its pattern value of (255,7,9), so the last index must be read
        // from its own slot.
        longPalette[255] = qRgb(1, 2, 3);
        // Two-bit indices 0 to 3 pick red, green, blue and white, so the values 3, 2, 1, 0, 1 read
        // back as white, blue, green, red, green.
        QTest::newRow("2-bit palette") << row({40, 2, 0, {}, {red, green, blue, white}}, {3, 2, 1, 0, 1})
                                       << QList<QRgb>{white, blue, green, red, green};
        QTest::newRow("palette of 300 entries") << row({40, 8, 0, {}, longPalette}, {0, 200, 255})
                                                << QList<QRgb>{qRgb(0, 7, 9), qRgb(200, 7, 9), qRgb(1, 2, 3)};
        QTest::newRow("OS/2 16-byte header, 24-bit")
            << row({16, 24, 0, {}, {}}, {0xFF0000, 0x00FF00, 0x0000FF}) << QList<QRgb>{red, green, blue};
        QTest::newRow("OS/2 16-byte header, 8-bit")
            << row({16, 8, 0, {}, {red, blue}}, {1, 0}) << QList<QRgb>{blue, red};
        // The core header row is given a full 16-entry palette, padded with black, for its 4-bit
        // pixels.
        QList<QRgb> sixteen{red, blue, white};
        sixteen.resize(16, qRgb(0, 0, 0));
        QTest::newRow("core header, 4-bit") << row({12, 4, 0, {}, sixteen}, {2, 1, 0}) << QList<QRgb>{white, blue, red};

        // Masks no decoder can read give an error, not a guess.
        QTest::newRow("mask with a gap") << row({40, 16, 3, {0x7C01, 0x03E0, 0x001E}, {}}, {0x7FFF}) << QList<QRgb>{};
        // 0xFFFFF000 is a 20-bit field.
        QTest::newRow("field wider than 16 bits")
            << row({40, 32, 3, {0xFFFFF000, 0x00000F00, 0x000000FF}, {}}, {0}) << QList<QRgb>{};
        // Red and green share bits 8 to 11.
        QTest::newRow("overlapping masks") << row({40, 16, 3, {0xFF00, 0x0FF0, 0x000F}, {}}, {0}) << QList<QRgb>{};
        // 0x1F0000 lies above the 16 bits a pixel holds.
        QTest::newRow("mask outside the pixel")
            << row({40, 16, 3, {0x1F0000, 0x07E0, 0x001F}, {}}, {0}) << QList<QRgb>{};
        QTest::newRow("no masks") << row({40, 16, 3, {0, 0, 0}, {}}, {0}) << QList<QRgb>{};
        // Bit fields are given for 24 bits a pixel; the row expects them refused with 481.
        QTest::newRow("bit fields at 24 bits") << row({40, 24, 3, {0xFF0000, 0xFF00, 0xFF}, {}}, {0}) << QList<QRgb>{};
    }
    void bmpVariantsGiveTheirColours()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QRgb>, expected);
        // The bytes are decoded from memory, with no file and no name to go by.
        const auto picture = LoadPictureData(bytes);
        if (expected.isEmpty()) {
            QVERIFY(!picture.ok());
            // Each refused layout must give the invalid-data number, not a picture of guessed
            // colours.
            QCOMPARE(picture.error().number, 481);
            return;
        }
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), QSize(int(expected.size()), 1));
        for (int x = 0; x < expected.size(); ++x)
            QVERIFY2(picture->pixel(x, 0) == expected[x],
                     qPrintable(QStringLiteral("pixel %1: %2 vs %3")
                                    .arg(x)
                                    .arg(picture->pixel(x, 0), 8, 16)
                                    .arg(expected[x], 8, 16)));
    }

    void undecodableNameIsNamedAsTheCause()
    {
        // Byte 0xF1 followed by 'o' is not a valid UTF-8 sequence; the file is never created.
        const QByteArray raw = QFile::encodeName(path("plano")) + "\xF1o.jpg";
        const auto picture = LoadPicture(QFile::decodeName(raw));
        QCOMPARE(picture.error().number, 53);
        QVERIFY2(picture.error().description.contains(QStringLiteral("UTF-8")),
                 qPrintable(picture.error().description));
        // A plain missing name must not mention UTF-8, so the remark appears only when the name is
        // the cause.
        QVERIFY(!LoadPicture(path("plano.jpg")).error().description.contains(QStringLiteral("UTF-8")));
    }

    // Too big for a whole decode is "out of memory"; a reduced decode that fits is made.
    void bigJpegFitsOnlyReduced()
    {
        // 20000 by 20000 at 4 bytes a pixel is 1.6 GB, too much for a whole decode.
        QVERIFY(fixtures::writeFile(path("big.jpg"), fixtures::uniformJpeg(QSize(20000, 20000))));

        const auto whole = LoadPicture(path("big.jpg"));
        QCOMPARE(whole.error().number, 7);
        // The message joins the description and the error number.
        QCOMPARE(whole.error().message(), QStringLiteral("Memoria insuficiente. Error 7"));

        QSize natural;
        // The callback receives the natural size and returns the size wanted; the natural size is
        // reported through the pointer.
        const auto reduced = LoadPictureReduced(path("big.jpg"), &natural, [](QSize) { return QSize(140, 140); });
        QVERIFY2(reduced.ok(), qPrintable(reduced.ok() ? QString() : reduced.error().message()));
        QCOMPARE(natural, QSize(20000, 20000));
        // 2500 is 20000 divided by 8, an eighth-scale decode, even though only 140 by 140 was
        // asked for.
        QCOMPARE(reduced->size(), QSize(2500, 2500));
        // Wanting more than 1/2 of it still does not fit.
        QCOMPARE(LoadPictureReduced(path("big.jpg"), &natural, [](QSize full) { return full; }).error().number, 7);
    }

    void noPathIsTheEmptyPicture()
    {
        // Called with no argument, LoadPicture returns a null result rather than an error.
        QVERIFY(LoadPicture().isNull());
        const auto empty = LoadPicture(QString());
        // An empty path is not an error: it gives a successful result holding a null picture.
        QVERIFY(empty.ok());
        QVERIFY(empty->isNull());
    }

    void savedBmpRoundTripsExactly_data()
    {
        QTest::addColumn<QImage>("picture");
        // 37 columns at 3 bytes make 111 bytes, which BMP pads to 112, so row padding is
        // exercised.
        QImage noise(37, 23, QImage::Format_RGB32);  // odd width: row padding
        quint32 seed = 12345;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                // A fixed linear congruential sequence gives the same noise on every run; the top
                // 24 of its 32 bits become the colour, with alpha forced opaque.
                seed = seed * 1664525u + 1013904223u;
                noise.setPixel(x, y, 0xff000000u | (seed >> 8));
            }
        QTest::newRow("quadrants") << quadrantPicture();
        QTest::newRow("noise odd width") << noise;
        // Even an indexed picture must come back as the same colours through a 24-bit file.
        QTest::newRow("indexed") << quadrantPicture().convertToFormat(QImage::Format_Indexed8);
    }
    void savedBmpRoundTripsExactly()
    {
        QFETCH(QImage, picture);
        // The .jpg name checks that the output format does not follow the file name.
        const QString file = path("saved.jpg");  // the name does not change the format
        QVERIFY(SavePicture(picture, file).ok());
        const QByteArray bytes = readAll(file);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // Offset 28 of a BMP is the bits-per-pixel field, which must read 24.
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
        const auto back = LoadPicture(file);
        QVERIFY(back.ok());
        QCOMPARE(back->size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(back->pixel(x, y) & 0xffffff, picture.pixel(x, y) & 0xffffff);
    }

    void failedSaveKeepsExistingFile()
    {
        const QString file = path("keep.bmp");
        QVERIFY(fixtures::writeFile(file, "original"));
        // Saving a null picture fails with 380 and leaves the old content alone.
        const Status empty = SavePicture(QImage(), file);
        QCOMPARE(empty.error().number, 380);
        QCOMPARE(readAll(file), QByteArray("original"));

        // A save into a missing folder gives 76.
        QCOMPARE(SavePicture(quadrantPicture(), path("nowhere/x.bmp")).error().number, 76);
        QDir(m_dir.path()).mkdir("folder.bmp");
        // A folder of the target name gives 75 and stays a folder.
        QCOMPARE(SavePicture(quadrantPicture(), path("folder.bmp")).error().number, 75);
        QVERIFY(QFileInfo(path("folder.bmp")).isDir());
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
