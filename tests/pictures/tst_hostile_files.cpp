// Files inside the size limits that cost without bound: each is refused before its decode
// allocates, or decoded within the memory its budget allows; and every decoder stops at its next
// check once the decode has used its processor time. The files are the hostile ones of the
// benchmark, shrunk with the decoding limit (4 MiB here instead of 1 GiB).
#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"
#include "pictures/Pictures.h"
#include "support/FixtureTools.h"
#include "support/HeifBuilder.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr qint64 kLimit = qint64(4) << 20;

// A progressive JPEG of one grey, as libjpeg writes it (about ten scans).
QByteArray progressiveJpeg(QSize size)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(size.width());
    c.image_height = JDIMENSION(size.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const QByteArray row(size.width() * 3, char(0x80));
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[] = {reinterpret_cast<JSAMPROW>(const_cast<char*>(row.constData()))};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// `jpeg` with its last scan repeated until it has `count` scans: a repeated refinement scan is
// only warned of, and each one walks every block of the picture again.
QByteArray withScans(const QByteArray& jpeg, int count)
{
    const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
    qsizetype at = 2, lastScan = -1;
    int scans = 0;
    while (at + 4 <= jpeg.size() && d[at] == 0xFF && d[at + 1] != 0xD9) {
        qsizetype end = at + 2 + qFromBigEndian<quint16>(d + at + 2);
        if (d[at + 1] == 0xDA) {
            ++scans;
            lastScan = at;
            while (end + 1 < jpeg.size() && !(d[end] == 0xFF && d[end + 1] != 0 && (d[end + 1] & 0xF8) != 0xD0))
                ++end;
        }
        at = end;
    }
    if (lastScan < 0 || count < scans)
        return QByteArray();
    return jpeg.left(at) + jpeg.mid(lastScan, at - lastScan).repeated(count - scans) + jpeg.mid(at);
}

// One pixel in the corner of a logical screen of `size`.
QByteArray gifScreen(QSize size)
{
    QByteArray bytes("GIF89a");
    const auto u16 = [&](int v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(size.width());
    u16(size.height());
    bytes.append("\x80\x00\x00", 3).append("\x00\x00\x00\xff\xff\xff", 6);
    bytes.append('\x2c');
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    bytes.append('\0').append("\x02\x02\x44\x01\x00", 5).append('\x3b');
    return bytes;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The decoding limit lowered for as long as it lives.
class LoweredLimit {
public:
    explicit LoweredLimit(qint64 bytes) : m_before(decodedpicture::limitBytes())
    {
        decodedpicture::setLimitBytes(bytes);
    }
    ~LoweredLimit() { decodedpicture::setLimitBytes(m_before); }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;

private:
    qint64 m_before;
};

}  // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QByteArray encoded(const QImage& image, const QString& program, const QStringList& args, const QString& name)
    {
        const QString png = path(name + ".png");
        if (!image.save(png, "png"))
            return QByteArray();
        QStringList filled;
        for (const QString& a : args)
            filled << (a == "in" ? png : a == "out" ? path(name) : a);
        QString why;
        if (!fixtures::runTool(program, filled, &why)) {
            qWarning("%s", qPrintable(why));
            return QByteArray();
        }
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A grid of rows x columns cells that all name one coded tile of 128 pixels.
    QByteArray oneTileGrid(const QString& program, int rows, int columns)
    {
        QImage tile(128, 128, QImage::Format_RGB32);
        tile.fill(qRgb(40, 120, 200));
        const bool heic = program == "heif-enc";
        const QByteArray file =
            encoded(tile, program,
                    heic ? QStringList{"-L", "-p", "chroma=444", "in", "-o", "out"} : QStringList{"-l", "in", "out"},
                    heic ? "tile.heic" : "tile.avif");
        const auto coded = fixtures::codedPictureOf(file);
        if (!coded)
            return QByteArray();
        fixtures::HeifBuilder grid(coded->ftyp);
        QList<quint32> cells;
        for (int i = 0; i < rows * columns; ++i)
            cells << grid.addCoded(*coded, true);
        const QSize output(128 * columns, 128 * rows);
        const quint32 id = grid.addItem("grid", fixtures::gridData(rows, columns, output.width(), output.height()),
                                        {grid.addProperty(fixtures::ispeBox(output.width(), output.height()))});
        grid.reference("dimg", id, cells);
        grid.setPrimary(id);
        return grid.build();
    }

private slots:
    // Each passes the picture-size check alone; what its decode holds beside the picture decides.
    void refusedOrShownWithinTheBudget_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");  // invalid: refused
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("says");

        // The cells' planes and a codec for each pass the limit beside a 1-MiB picture.
        QTest::newRow("AVIF grid of 16 cells") << oneTileGrid("avifenc", 4, 4) << QSize() << 7 << QString();
        QTest::newRow("HEIC grid of 36 cells") << oneTileGrid("heif-enc", 6, 6) << QSize() << 7 << QString();
        // Its planes and libheif's copy fit beside the picture.
        QTest::newRow("HEIC grid of 16 cells") << oneTileGrid("heif-enc", 4, 4) << QSize(512, 512) << 0 << QString();
        // libjxl's frame of floats is three times the picture.
        QImage one(512, 512, QImage::Format_RGB32);
        one.fill(qRgb(200, 30, 30));
        QTest::newRow("JPEG XL of one colour")
            << encoded(one, "cjxl", {"in", "out"}, "one.jxl") << QSize() << 7 << QString();
        // Decoded straight into 32-bit pixels, with no copy.
        QTest::newRow("BMP RLE8 that ends at once") << fixtures::bmpRleStream(
            8, QSize(1000, 1000), {qRgb(0, 0, 0), qRgb(255, 255, 255)}, QByteArray("\x00\x01", 2))
                                                    << QSize(1000, 1000) << 0 << QString();
        QTest::newRow("GIF of one pixel on a big screen")
            << gifScreen(QSize(1000, 1000)) << QSize(1000, 1000) << 0 << QString();
        // libjpeg-turbo's tools stop at 500 scans.
        const QByteArray progressive = progressiveJpeg(QSize(256, 256));
        QTest::newRow("JPEG of 500 scans") << withScans(progressive, 500) << QSize(256, 256) << 0 << QString();
        QTest::newRow("JPEG of 501 scans") << withScans(progressive, 501) << QSize() << 481 << "500 barridos";
        QTest::newRow("JPEG of 20000 scans") << withScans(progressive, 20000) << QSize() << 481 << "500 barridos";
    }
    void refusedOrShownWithinTheBudget()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QFETCH(int, error);
        QFETCH(QString, says);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(fixtures::writeFile(path("hostile"), bytes));
        const LoweredLimit lowered(kLimit);
        DecodeBudget budget(kLimit);
        const auto picture = LoadPicture(path("hostile"), &budget);
        // The budget lets one decode bigger than itself run alone: none may ask for that.
        QVERIFY2(budget.peak() <= kLimit, qPrintable(QString::number(budget.peak())));
        if (!shown.isValid()) {
            QVERIFY(!picture);
            QCOMPARE(picture.error().number, error);
            QVERIFY2(picture.error().description.contains(says), qPrintable(picture.error().description));
            if (error == 7)  // refused from what it would hold, before its picture was reserved
                QCOMPARE(budget.peak(), QFileInfo(path("hostile")).size());
            return;
        }
        QVERIFY2(picture, qPrintable(picture ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), shown);
    }

    // A decode that has used its processor time stops at its next check, wherever it is, and
    // says why; the log tells once. The processor clock is a stand-in that moves a millisecond
    // a reading.
    void pastItsTimeADecodeStopsAtItsNextCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fewestChecks");  // of a whole decode
        QImage picture = fixtures::quadrants(600, 800);
        QTest::newRow("jpeg rows") << fixtures::uniformJpeg(QSize(1200, 1600)) << 1600 / 16;
        QTest::newRow("jpeg scans") << withScans(progressiveJpeg(QSize(512, 512)), 300) << 300;
        QTest::newRow("png rows") << pngOf(picture) << 800;
        // A check every few thousand runs.
        QTest::newRow("bmp rle") << fixtures::bmpRle4(
            fixtures::quadrants(2000, 2000).convertToFormat(QImage::Format_Indexed8))
                                 << 4;
        QImage one(256, 256, QImage::Format_RGB32);
        one.fill(qRgb(10, 20, 30));
        QTest::newRow("jpeg xl stages") << encoded(one, "cjxl", {"in", "out"}, "stages.jxl") << 3;
        // Qt's reader and libheif decode in one call: the time is judged around it.
        QTest::newRow("gif") << fixtures::gif(picture.convertToFormat(QImage::Format_Indexed8)) << 2;
        QTest::newRow("heic") << oneTileGrid("heif-enc", 2, 2) << 2;
    }
    void pastItsTimeADecodeStopsAtItsNextCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fewestChecks);
        QVERIFY(!bytes.isEmpty());
        using namespace std::chrono_literals;
        int readings = 0;
        const auto stepping = [&readings] { return DecodeClock::Nanoseconds(1ms) * ++readings; };
        {
            DecodeClock never(1000h, stepping);
            const Result<QImage> picture = LoadPictureData(bytes);
            QVERIFY2(picture, qPrintable(picture ? QString() : picture.error().message()));
            QVERIFY2(readings - 1 >= fewestChecks, qPrintable(QString::number(readings)));
        }
        // Over at the first check, and at the last but one of a whole decode.
        QList<int> overAts{1};
        if (fewestChecks > 2)
            overAts << fewestChecks - 1;
        for (const int overAt : overAts) {
            readings = 0;
            const LogCapture log;
            DecodeClock clock(DecodeClock::Nanoseconds(1ms) * overAt, stepping);
            const Result<QImage> picture = LoadPictureData(bytes);
            QVERIFY(!picture);
            QCOMPARE(picture.error().message(), decodeOverTimeError().message());
            QVERIFY(picture.error().description.contains("de proceso"));
            // The start, the reading that found it over, and the way out asks the clock no more.
            QVERIFY2(readings <= overAt + 2, qPrintable(QString::number(readings)));
            QCOMPARE(LogCapture::lines().filter("processor time").size(), 1);
        }
    }

    // Outside a decode there is no clock; inside one, the loader's clock gives way to an outer one.
    void theOuterClockIsInCharge()
    {
        QVERIFY(!DecodeClock::current());
        QVERIFY(!decodeOverTime());
        DecodeClock outer(DecodeClock::Nanoseconds(0), [] { return DecodeClock::Nanoseconds(0); });
        {
            DecodeClock inner;
            QCOMPARE(DecodeClock::current(), &outer);
        }
        QCOMPARE(DecodeClock::current(), &outer);
        outer.addElsewhere(DecodeClock::Nanoseconds(1));
        QVERIFY(decodeOverTime());
        QCOMPARE(decodeStoppedError().number, vberr::kInvalidPicture);
    }
};

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "tst_hostile_files.moc"
