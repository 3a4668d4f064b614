// One tick of the show: order, wrap-around from memory, unreadable entries, the kept crop.
#include "slideshow/ShowPlayer.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString makePicture(const QTemporaryDir& dir, const QString& name, int w, int h)
{
    const QString path = dir.filePath(name);
    if (!fixtures::save(fixtures::quadrants(w, h), path, "BMP"))
        return {};
    return path;
}
}  // namespace

class TestShowPlayer : public QObject {
    Q_OBJECT
private slots:
    void ticksFollowThePlaylistAndWrapFromMemory()
    {
        QTemporaryDir dir;
        const QStringList files = {makePicture(dir, "a.bmp", 10, 20), makePicture(dir, "b.bmp", 30, 40),
                                   makePicture(dir, "c.bmp", 50, 60)};
        ShowState state;
        ShowPlayer player(state, files, true, QSize(1000, 1000));
        const QList<QSize> sizes = {{10, 20}, {30, 40}, {50, 60}};
        for (int i = 0; i < 3; ++i) {
            const auto frame = player.tick();
            QVERIFY(frame.picture);
            QCOMPARE(frame.picture->size(), sizes[i]);
            QCOMPARE(frame.label.value(), files[i]);
            QCOMPARE(state.showLoaded, i == 2);
            QCOMPARE(state.showIndex, (i + 1) % 3);
        }
        // Second pass with every file gone: the pictures come from memory.
        for (const QString& f : files)
            QVERIFY(QFile::remove(f));
        for (int i = 0; i < 4; ++i) {
            const auto frame = player.tick();
            QVERIFY(frame.picture);
            QCOMPARE(frame.picture->size(), sizes[i % 3]);
            QCOMPARE(frame.label.value(), files[i % 3]);
        }
    }

    void labelIsEmptyWhenPathIsOff()
    {
        QTemporaryDir dir;
        const QStringList files = {makePicture(dir, "a.bmp", 4, 4), makePicture(dir, "b.bmp", 5, 5)};
        ShowState state;
        ShowPlayer player(state, files, false, QSize(100, 100));
        for (int i = 0; i < 3; ++i) {
            const auto frame = player.tick();
            QVERIFY(frame.picture);
            QVERIFY(frame.label.has_value());
            QCOMPARE(frame.label.value(), QString());
        }
    }

    void unreadableEntryIsSkippedInTheSameTick_data()
    {
        QTest::addColumn<bool>("showPath");
        QTest::newRow("path shown") << true;
        QTest::newRow("path hidden") << false;
    }
    void unreadableEntryIsSkippedInTheSameTick()
    {
        QFETCH(bool, showPath);
        QTemporaryDir dir;
        const QString good1 = makePicture(dir, "a.bmp", 6, 6);
        const QString missing = dir.filePath("gone.bmp");
        const QString damaged = dir.filePath("bad.dqv");
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        f.close();
        const QString good2 = makePicture(dir, "b.bmp", 7, 7);
        ShowState state;
        ShowPlayer player(state, {good1, missing, damaged, good2}, showPath, QSize(100, 100));

        auto frame = player.tick();
        QCOMPARE(frame.picture->size(), QSize(6, 6));
        // The missing and damaged entries are passed over at once: the next tick shows good2,
        // labelled as good2 (or not at all), never with a failed entry's name.
        frame = player.tick();
        QVERIFY(frame.picture);
        QCOMPARE(frame.picture->size(), QSize(7, 7));
        QCOMPARE(frame.label.value(), showPath ? good2 : QString());
        QVERIFY(state.showLoaded);
        QCOMPARE(state.showIndex, 0);
        // Later passes skip them too, without reading again.
        frame = player.tick();
        QCOMPARE(frame.picture->size(), QSize(6, 6));
        QCOMPARE(frame.label.value(), showPath ? good1 : QString());
        frame = player.tick();
        QCOMPARE(frame.picture->size(), QSize(7, 7));
    }

    void nothingLoadableChangesNothing()
    {
        QTemporaryDir dir;
        ShowState state;
        ShowPlayer player(state, {dir.filePath("x.bmp"), dir.filePath("y.jpg")}, true, QSize(100, 100));
        for (int i = 0; i < 3; ++i) {
            const auto frame = player.tick();
            QVERIFY(!frame.picture);
            QVERIFY(!frame.label.has_value());
        }
        QVERIFY(state.showLoaded);
    }

    void keepsOnlyTheTopLeftTheScreenCanShow_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("smaller") << QSize(40, 30) << QSize(100, 80) << QSize(40, 30);
        QTest::newRow("wider") << QSize(300, 30) << QSize(100, 80) << QSize(100, 30);
        QTest::newRow("taller") << QSize(40, 300) << QSize(100, 80) << QSize(40, 80);
        QTest::newRow("both") << QSize(300, 300) << QSize(100, 80) << QSize(100, 80);
    }
    void keepsOnlyTheTopLeftTheScreenCanShow()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, screen);
        QFETCH(QSize, kept);
        QTemporaryDir dir;
        const QImage original = fixtures::quadrants(picture.width(), picture.height());
        const QString path = dir.filePath("p.bmp");
        QVERIFY(fixtures::save(original, path, "BMP"));
        ShowState state;
        ShowPlayer player(state, {path, path}, true, screen);
        const auto frame = player.tick();
        QCOMPARE(frame.picture->size(), kept);
        const QImage expected = original.copy(QRect(QPoint(0, 0), kept)).convertToFormat(frame.picture->format());
        QCOMPARE(*frame.picture, expected);
    }
};

QTEST_MAIN(TestShowPlayer)
#include "tst_showplayer.moc"
