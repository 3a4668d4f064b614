// Thumbnails on a high-density screen: a cell at a device pixel ratio of 2 is drawn with twice
// the pixels each way, from a decode that has them, and shows them one for one; at a ratio of 1
// nothing changes.
#include "browse/ThumbCache.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbMath.h"
#include "browse/ThumbRenderer.h"
#include "browse/ThumbRestorer.h"
#include "pictures/Pictures.h"
#include "support/HeldPool.h"
#include "support/PictureFixtures.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QColor kFace(Qt::gray);

// One-pixel black and white columns on the left, red from column `redFrom` on: detail that a
// picture drawn at half size and doubled cannot keep, and a mark of where it lands.
QImage stripes(QSize size, int redFrom)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x >= redFrom ? qRgb(255, 0, 0) : (x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)));
    return image;
}

bool isBlack(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
}
bool isWhite(QRgb c)
{
    return qRed(c) > 215 && qGreen(c) > 215 && qBlue(c) > 215;
}
}  // namespace

class TstThumbDensity : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // The surface is the logical 140 x 105 at every ratio; the drawn rectangle is the one of a
    // ratio of 1, scaled (a small picture is not drawn smaller for having more pixels).
    void surfaceAndRectangleFollowTheRatio_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRect>("drawn");  // in device pixels
        QTest::newRow("big, ratio 1") << QSize(1000, 500) << 1.0 << QSize(140, 105) << QRect(1, 18, 138, 69);
        QTest::newRow("big, ratio 2") << QSize(1000, 500) << 2.0 << QSize(280, 210) << QRect(2, 36, 276, 138);
        QTest::newRow("small, ratio 2") << QSize(100, 80) << 2.0 << QSize(280, 210) << QRect(40, 24, 200, 160);
    }
    void surfaceAndRectangleFollowTheRatio()
    {
        QFETCH(QSize, natural);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        QFETCH(QRect, drawn);
        QImage red(natural, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QImage thumb = drawnThumbnail(red, natural, kFace, thumbmath::kThumbSize, ratio).image;
        QCOMPARE(thumb.size(), pixels);
        QCOMPARE(thumb.devicePixelRatio(), ratio);
        QCOMPARE(thumb.deviceIndependentSize().toSize(), thumbmath::kThumbSize);
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                QCOMPARE(QColor(thumb.pixel(x, y)), drawn.contains(x, y) ? QColor(Qt::red) : kFace);
    }

    // A 276 x 206 picture is drawn in (1, 1, 138, 103) at a ratio of 1, so at a ratio of 2 it
    // lands one pixel for one from (2, 2): every column of the stripes is there, where a picture
    // drawn at 138 x 103 and doubled has pairs of equal ones.
    void ratioTwoKeepsTheDetail()
    {
        const QString path = dir.filePath(QStringLiteral("stripes.png"));
        QVERIFY(fixtures::save(stripes(QSize(276, 206), 276), path, "PNG"));
        auto thumb = renderThumbnail(path, kFace, thumbmath::kThumbSize, nullptr, decodePicture, 2.0);
        QVERIFY(thumb);
        QCOMPARE(thumb->image.size(), QSize(280, 210));
        for (const int y : {2, 105, 207})
            for (int x = 2; x + 1 < 278; x += 2) {
                QVERIFY2(isBlack(thumb->image.pixel(x, y)) && isWhite(thumb->image.pixel(x + 1, y)),
                         qPrintable(QStringLiteral("columns %1 and %2 of row %3").arg(x).arg(x + 1).arg(y)));
            }
    }

    // The decode is asked for the device pixels (a JPEG is reduced by a smaller factor), and the
    // cache path draws at the ratio too, from the file and then from its entry.
    void decodeIsAskedForTheDevicePixels()
    {
        QSize wanted;
        const PictureDecoder recording = [&](const QString&, const PictureRequest& request, DecodeBudget*) {
            wanted = request.wanted(QSize(1120, 840));
            QImage picture(wanted, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            return Result<LoadedPicture>(LoadedPicture{picture, QSize(1120, 840)});
        };
        const QString path = dir.filePath(QStringLiteral("big.png"));
        QVERIFY(fixtures::save(stripes(QSize(64, 48), 32), path, "PNG"));
        const QSize atOne = thumbmath::drawnRect(QSize(1120, 840)).size();
        QVERIFY(renderThumbnail(path, kFace, thumbmath::kThumbSize, nullptr, recording, 2.0));
        QCOMPARE(wanted, atOne * 2);
        QVERIFY(renderThumbnail(path, kFace, thumbmath::kThumbSize, nullptr, recording, 1.0));
        QCOMPARE(wanted, atOne);

        const ThumbCache cache(dir.filePath(QStringLiteral("thumbnails")), QStringLiteral("nimbora-test"), 0);
        for (const char* pass : {"from the file", "from its entry"}) {
            auto thumb = renderCachedThumbnail(path, kFace, &cache, thumbmath::kThumbSize, nullptr, recording, 2.0);
            QVERIFY2(thumb, pass);
            QCOMPARE(thumb->image.size(), QSize(280, 210));
            QCOMPARE(thumb->image.devicePixelRatio(), 2.0);
            QCOMPARE(QColor(thumb->image.pixel(140, 105)), QColor(Qt::blue));
        }
        QVERIFY(cache.find(*ThumbCache::source(path)));
    }

    // The cell shows a ratio-2 picture at its logical size, centred as at a ratio of 1, with its
    // pixels one for one on a ratio-2 surface.
    void cellShowsEveryPixelInItsPlace()
    {
        // Red from the picture's middle column on (drawn from device pixel 2, as above).
        const QString path = dir.filePath(QStringLiteral("marked.png"));
        QVERIFY(fixtures::save(stripes(QSize(276, 206), 138), path, "PNG"));
        auto thumb = renderThumbnail(path, kFace, thumbmath::kThumbSize, nullptr, decodePicture, 2.0);
        QVERIFY(thumb);
        ThumbCell cell(0);
        cell.resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
        cell.setPicture(thumb->image);
        QImage surface(cell.size() * 2, QImage::Format_RGB32);
        surface.setDevicePixelRatio(2);
        surface.fill(Qt::green);
        cell.render(&surface);
        // Logical picture area from x = 2; the 140-wide surface is centred in 107, so it starts
        // at 2 + (107 - 140) / 2 = -14 (device -28), and the red at device 140 - 28 = 112.
        const int y = 2 * 30;
        for (int x = 8; x < 112; x += 2)
            QVERIFY2(isBlack(surface.pixel(x, y)) && isWhite(surface.pixel(x + 1, y)), qPrintable(QString::number(x)));
        for (int x = 112; x < 2 * 100; ++x)
            QCOMPARE(QColor(surface.pixel(x, y)), QColor(Qt::red));
    }

    // A cell given back from the build's keep (stored as a plain picture, which carries no ratio)
    // comes back at the ratio it was drawn at, so it covers the same logical place.
    void keptCellComesBackAtItsRatio()
    {
        const QString path = dir.filePath(QStringLiteral("kept.png"));
        QVERIFY(fixtures::save(stripes(QSize(276, 206), 276), path, "PNG"));
        auto thumb = renderThumbnail(path, kFace, thumbmath::kThumbSize, nullptr, decodePicture, 2.0);
        QVERIFY(thumb);
        auto keep = std::make_shared<const ThumbKeep>(dir.path());
        const auto place = keep->keep(thumb->image);
        QVERIFY(place);
        HeldPool held;
        ThumbRestorer restorer(held.pool, nullptr);
        QSignalSpy restored(&restorer, &ThumbRestorer::restored);
        restorer.request(0, path, kFace, ThumbKeep::Kept{keep, *place}, 1.0);
        QTRY_COMPARE(restored.count(), 1);
        const QImage back = restored.at(0).at(1).value<QImage>();
        QCOMPARE(back.size(), QSize(280, 210));
        QCOMPARE(back.devicePixelRatio(), 2.0);
        QCOMPARE(back.deviceIndependentSize().toSize(), thumbmath::kThumbSize);
    }
};

QTEST_MAIN(TstThumbDensity)
#include "tst_thumbdensity.moc"
