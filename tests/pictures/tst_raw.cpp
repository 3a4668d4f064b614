// Camera RAW files through LibRaw: told from TIFF by content, the embedded preview for what it
// covers, the development for more, the developed size as the natural size, damaged and cut
// files refused, and the cancel check between LibRaw's stages.
#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/PictureSniff.h"
#include "pictures/Pictures.h"
#include "support/DngWriter.h"
#include "support/PictureFixtures.h"
#include "support/TiffBuilder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The scene on the sensor: four patches, red, green, blue and white (the white keeps LibRaw's
// automatic brightness from lifting the others), with a grey band across the middle.
QImage scene(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool left = x < w / 2, top = y < h / 2;
            QRgb c = top ? (left ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (left ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
            if (y >= h / 2 - 2 && y < h / 2 + 2)
                c = qRgb(128, 128, 128);
            image.setPixel(x, y, c);
        }
    return image;
}

// The camera's preview: magenta, nothing like the scene, with a yellow corner at its top left,
// so a test tells the preview from the development and sees which way it was turned.
QImage previewPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 0; y < h / 3; ++y)
        for (int x = 0; x < w / 3; ++x)
            image.setPixel(x, y, qRgb(255, 255, 0));
    return image;
}

bool near(QRgb got, QRgb want, int tolerance)
{
    return qAbs(qRed(got) - qRed(want)) <= tolerance && qAbs(qGreen(got) - qGreen(want)) <= tolerance
        && qAbs(qBlue(got) - qBlue(want)) <= tolerance;
}

QString rgbText(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

#define QVERIFY_RESULT(r) QVERIFY2(r, qPrintable((r) ? QString() : (r).error().message()))

// The work of a decode on the test's thread: "cancelled" from the `cancelAt`th check on.
class CountingWork final : public DecodeWork {
public:
    explicit CountingWork(int cancelAt) : m_cancelAt(cancelAt) {}
    bool cancelled() const override { return m_cancelAt > 0 && ++m_asks >= m_cancelAt; }
    int priority() const override { return 0; }
    void waitingIn(DecodeBudget*) override {}

private:
    int m_cancelAt;
    mutable int m_asks = 0;
};

constexpr int kWidth = 96, kHeight = 64;

}  // namespace

class RawTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        return fixtures::writeFile(path, bytes) ? path : QString();
    }

private slots:
    void toldFromTiffByContent()
    {
        const QByteArray dng = fixtures::dng(scene(kWidth, kHeight), previewPicture(24, 16));
        QCOMPARE(sniffPicture(dng), PictureKind::Raw);
        QCOMPARE(sniffPicture(fixtures::dng(scene(kWidth, kHeight), previewPicture(24, 16), 1, false)),
                 PictureKind::Raw);
        // Named as a TIFF, still a RAW; a TIFF named as a DNG is still read as a TIFF.
        QVERIFY(pictureFileIsRaw(write("camera.tif", dng)));
        QByteArray tiff;
        {
            QBuffer buffer(&tiff);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(fixtures::quadrants(20, 10).save(&buffer, "tiff"));
        }
        QCOMPARE(sniffPicture(tiff), PictureKind::Tiff);
        const QString fake = write("scan.dng", tiff);
        QVERIFY(!pictureFileIsRaw(fake));
        const Result<QImage> read = LoadPicture(fake);
        QVERIFY_RESULT(read);
        QCOMPARE(read->size(), QSize(20, 10));

        // A TIFF that names a camera maker is taken for a RAW first; LibRaw refuses it, and it
        // is read as the TIFF it is, whole and through a reduced decode.
        fixtures::TiffBuilder maker(true);
        QByteArray rgb;
        for (int i = 0; i < 30 * 20; ++i)
            rgb += QByteArray("\x20\xC0\x40", 3);
        maker.longs(0, 256, {30});
        maker.longs(0, 257, {20});
        maker.shorts(0, 258, {8, 8, 8});
        maker.shorts(0, 259, {1});
        maker.shorts(0, 262, {2});
        maker.ascii(0, 271, "NIKON CORPORATION");
        maker.block(0, 273, 279, rgb);
        maker.shorts(0, 277, {3});
        maker.longs(0, 278, {20});
        const QByteArray makerTiff = maker.build();
        QCOMPARE(sniffPicture(makerTiff), PictureKind::Raw);
        const QString scanned = write("scanned.tif", makerTiff);
        const Result<QImage> whole = LoadPicture(scanned);
        QVERIFY_RESULT(whole);
        QCOMPARE(whole->size(), QSize(30, 20));
        QCOMPARE(whole->pixel(3, 3), qRgb(0x20, 0xC0, 0x40));
        QSize natural;
        const Result<QImage> small = LoadPictureReduced(scanned, &natural, [](QSize) { return QSize(3, 2); });
        QVERIFY_RESULT(small);
        QCOMPARE(natural, QSize(30, 20));
        QCOMPARE(ReadPictureSize(scanned), QSize(30, 20));
    }

    // The development (the preview is far smaller than the sensor): the scene's colours within
    // a tolerance (LibRaw's gamma is BT.709's, not sRGB's), in both byte orders and upright.
    void developsTheSensorData_data()
    {
        QTest::addColumn<bool>("little");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("intel") << true << 1 << QSize(kWidth, kHeight);
        QTest::newRow("motorola") << false << 1 << QSize(kWidth, kHeight);
        QTest::newRow("turned right") << true << 6 << QSize(kHeight, kWidth);
        QTest::newRow("turned left") << false << 8 << QSize(kHeight, kWidth);
        QTest::newRow("upside down") << true << 3 << QSize(kWidth, kHeight);
    }
    void developsTheSensorData()
    {
        QFETCH(bool, little);
        QFETCH(int, orientation);
        QFETCH(QSize, natural);
        const QString path =
            write("d.dng", fixtures::dng(scene(kWidth, kHeight), previewPicture(24, 16), orientation, little));
        QCOMPARE(ReadPictureSize(path), natural);
        const Result<QImage> picture = LoadPicture(path);
        QVERIFY_RESULT(picture);
        QCOMPARE(picture->size(), natural);
        // Where each patch of the scene lands once the picture is upright.
        const QTransform upright = orientation == 6 ? QTransform(0, 1, -1, 0, kHeight - 1, 0)
            : orientation == 8                      ? QTransform(0, -1, 1, 0, 0, kWidth - 1)
            : orientation == 3                      ? QTransform(-1, 0, 0, -1, kWidth - 1, kHeight - 1)
                                                    : QTransform();
        const struct {
            QPoint at;
            QRgb colour;
        } patches[] = {{{kWidth / 4, kHeight / 4}, qRgb(255, 0, 0)},
                       {{3 * kWidth / 4, kHeight / 4}, qRgb(0, 255, 0)},
                       {{kWidth / 4, 3 * kHeight / 4}, qRgb(0, 0, 255)},
                       {{3 * kWidth / 4, 3 * kHeight / 4}, qRgb(255, 255, 255)},
                       // Linear 0.5 is about 188 in sRGB, 180 with BT.709's curve.
                       {{kWidth / 4, kHeight / 2}, qRgb(184, 184, 184)}};
        for (const auto& patch : patches) {
            const QPoint at = upright.map(patch.at);
            const QRgb got = picture->pixel(at);
            QVERIFY2(near(got, patch.colour, 24),
                     qPrintable(QStringLiteral("at %1,%2: %3").arg(at.x()).arg(at.y()).arg(rgbText(got))));
        }
    }

    // Thumbnails and reduced previews take the camera's preview, turned as the picture is, and
    // report the developed size; more than the preview has is developed.
    void reducedDecodesUseThePreviewWhenItCovers()
    {
        const QString path = write("r.dng", fixtures::dng(scene(kWidth, kHeight), previewPicture(48, 32), 6));
        QSize natural;
        Result<QImage> small = LoadPictureReduced(path, &natural, [](QSize) { return QSize(16, 24); });
        QVERIFY_RESULT(small);
        QCOMPARE(natural, QSize(kHeight, kWidth));
        // The preview's JPEG is decoded at half its size, which still covers what was asked.
        QCOMPARE(small->size(), QSize(16, 24));
        // Turned right: the preview's yellow top-left corner is now at the top right.
        QVERIFY2(near(small->pixel(14, 2), qRgb(255, 255, 0), 40), qPrintable(rgbText(small->pixel(14, 2))));
        QVERIFY2(near(small->pixel(2, 2), qRgb(255, 0, 255), 40), qPrintable(rgbText(small->pixel(2, 2))));

        natural = QSize();
        const Result<QImage> bigger = LoadPictureReduced(path, &natural, [](QSize n) { return n; });
        QVERIFY_RESULT(bigger);
        QCOMPARE(natural, QSize(kHeight, kWidth));
        QCOMPARE(bigger->size(), QSize(kHeight, kWidth));
        QVERIFY2(near(bigger->pixel(kHeight - 1 - kHeight / 4, kWidth / 4), qRgb(255, 0, 0), 24),
                 qPrintable(rgbText(bigger->pixel(kHeight - 1 - kHeight / 4, kWidth / 4))));

        // Half of the picture is developed at half size.
        const Result<QImage> half = LoadPictureReduced(path, &natural, [](QSize n) { return n / 2; });
        QVERIFY_RESULT(half);
        QCOMPARE(half->size(), QSize(kHeight / 2, kWidth / 2));
        QCOMPARE(natural, QSize(kHeight, kWidth));
    }

    // A preview as big as the sensor's picture is the whole picture: nothing is developed.
    void aFullSizePreviewStandsInForTheDevelopment()
    {
        const QString path = write("f.dng", fixtures::dng(scene(kWidth, kHeight), previewPicture(kWidth, kHeight)));
        const Result<QImage> picture = LoadPicture(path);
        QVERIFY_RESULT(picture);
        QCOMPARE(picture->size(), QSize(kWidth, kHeight));
        QVERIFY2(near(picture->pixel(kWidth - 2, kHeight - 2), qRgb(255, 0, 255), 40),
                 qPrintable(rgbText(picture->pixel(kWidth - 2, kHeight - 2))));
    }

    // The first look of the Normal view: the part in view of the preview stretched to the
    // natural size, at once; the top-left part proper is the development's.
    void theFirstLookIsThePreviewStretched()
    {
        const QString path = write("l.dng", fixtures::dng(scene(kWidth, kHeight), previewPicture(24, 16)));
        QSize natural;
        const Result<QImage> look = LoadPictureFirstLook(path, QSize(60, 40), nullptr, &natural);
        QVERIFY_RESULT(look);
        QCOMPARE(natural, QSize(kWidth, kHeight));
        QCOMPARE(look->size(), QSize(60, 40));
        QVERIFY(near(look->pixel(5, 5), qRgb(255, 255, 0), 40));
        QVERIFY(near(look->pixel(55, 35), qRgb(255, 0, 255), 40));
        const Result<QImage> part = LoadPictureTopLeft(path, QSize(60, 40), nullptr, &natural);
        QVERIFY_RESULT(part);
        QCOMPARE(part->size(), QSize(60, 40));
        QVERIFY2(near(part->pixel(5, 5), qRgb(255, 0, 0), 24), qPrintable(rgbText(part->pixel(5, 5))));
        // Any other picture's first look is its top-left part.
        const QString png = m_dir.filePath("q.png");
        QVERIFY(fixtures::quadrants(30, 20).save(png));
        const Result<QImage> other = LoadPictureFirstLook(png, QSize(10, 10), nullptr, &natural);
        QVERIFY_RESULT(other);
        QCOMPARE(*other, fixtures::quadrants(30, 20).copy(0, 0, 10, 10).convertToFormat(other->format()));
    }

    void damagedAndCutFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const bool little : {true, false}) {
            const QByteArray whole = fixtures::dng(scene(kWidth, kHeight), previewPicture(24, 16), 1, little);
            const QString order = little ? QStringLiteral("intel ") : QStringLiteral("motorola ");
            QTest::newRow(qPrintable(order + "cut in the sensor data")) << whole.left(whole.size() - 3000);
            QTest::newRow(qPrintable(order + "cut after the headers")) << whole.left(1200);
            QByteArray noDirectory = whole;
            noDirectory.replace(4, 4, QByteArray("\x7f\xff\xff\xf0", 4));
            QTest::newRow(qPrintable(order + "directory past the end")) << noDirectory;
        }
    }
    void damagedAndCutFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write("bad.dng", bytes);
        const Result<QImage> whole = LoadPicture(path);
        QVERIFY(!whole);
        QCOMPARE(whole.error().number, vberr::kInvalidPicture);
        QSize natural;
        const Result<QImage> thumb = LoadPictureReduced(path, &natural, [](QSize) { return QSize(8, 8); });
        QVERIFY(!thumb);
        QCOMPARE(thumb.error().number, vberr::kInvalidPicture);
    }

    // LibRaw asks our cancel check at its stages: a decode cancelled part way ends with 32755.
    void aCancelledDevelopmentStops()
    {
        const QByteArray dng = fixtures::dng(scene(kWidth, kHeight), previewPicture(8, 6));
        for (const int cancelAt : {1, 2, 4, 8}) {
            CountingWork work(cancelAt);
            const DecodeWork::Scope scope(&work);
            const Result<QImage> picture = LoadPictureData(dng);
            QVERIFY2(!picture, qPrintable(QString::number(cancelAt)));
            QCOMPARE(picture.error().number, vberr::kCancel);
        }
    }

    // The development's memory is held in the budget while it runs: LibRaw's buffers and ours.
    void theDevelopmentIsReservedInTheBudget()
    {
        const QString path = write("b.dng", fixtures::dng(scene(kWidth, kHeight), previewPicture(8, 6)));
        DecodeBudget budget(qint64(1) << 30);
        const Result<QImage> picture = LoadPicture(path, &budget);
        QVERIFY_RESULT(picture);
        // Picture and converted copy, LibRaw's 16-bit sensor data, its working picture and output.
        const qint64 pixels = qint64(kWidth) * kHeight;
        QVERIFY2(budget.peak() >= pixels * (4 * 2 + 2 + 8 + 3), qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), 0);
    }
};

QTEST_MAIN(RawTest)
#include "tst_raw.moc"
