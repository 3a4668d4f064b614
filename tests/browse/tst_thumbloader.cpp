#include "browse/ThumbLoader.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class ThumbLoaderTest : public QObject {
    Q_OBJECT
private slots:
    // However many files may be started ahead, the decodes held at once stay within the bytes
    // given: each 300 x 200 picture reserves 480000 bytes (decoded and converted copy).
    void decodesInFlightStayWithinTheBudget()
    {
        QTemporaryDir dir;
        QStringList names;
        for (int i = 0; i < 8; ++i) {
            names << QStringLiteral("p%1.png").arg(i);
            QVERIFY(fixtures::save(fixtures::quadrants(300, 200), dir.filePath(names.last()), "png"));
        }
        const qint64 budget = 1000000;
        ThumbLoader loader(dir.path() + QLatin1Char('/'), names, Qt::gray, {}, 6, budget);
        for (int i = 0; i < names.size(); ++i) {
            const auto thumb = loader.take(i);
            QVERIFY(thumb);
            QCOMPARE(thumb->natural, QSize(300, 200));
        }
        QVERIFY(loader.peakDecodeBytes() >= 480000);
        QVERIFY(loader.peakDecodeBytes() <= budget);
    }

    // While a decode runs, the caller's callback gets its turns and may end the wait.
    void waitingCanBeEnded()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::save(fixtures::quadrants(4000, 3000), dir.filePath("big.bmp"), "bmp"));
        ThumbLoader loader(dir.path() + QLatin1Char('/'), {"big.bmp"}, Qt::gray, {}, 1, qint64(1) << 30);
        int turns = 0;
        const auto thumb = loader.take(0, [&] {
            ++turns;
            return true;
        });
        // The decode may beat the first turn; otherwise the first turn ends the wait.
        if (thumb) {
            QCOMPARE(turns, 0);
        } else {
            QCOMPARE(thumb.error().number, 32755);
            QCOMPARE(turns, 1);
        }
    }
};

QTEST_GUILESS_MAIN(ThumbLoaderTest)
#include "tst_thumbloader.moc"
