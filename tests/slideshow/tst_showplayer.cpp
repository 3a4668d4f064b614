// One tick of the show: order, wrap-around from memory, unreadable entries, the kept part.
#include "pictures/Pictures.h"
#include "slideshow/ShowPlayer.h"
#include "support/HeldPool.h"
#include "support/PhotoLike.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Encodes the image as JPEG at quality 85 into a byte array in memory. The test can then add an
// orientation tag to the bytes before writing them to the file itself.
QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// Saves a quadrants picture of w by h as BMP and returns its path. If the save fails it returns an
// empty path, so that entry fails the later size and label checks.
QString makePicture(const QTemporaryDir& dir, const QString& name, int w, int h)
{
    const QString path = dir.filePath(name);
    if (!fixtures::save(fixtures::quadrants(w, h), path, "BMP"))
        return {};
    return path;
}

// Holds the two arguments of one frame signal: the picture and its label.
struct Frame {
    QImage picture;
    QString label;
};

// The pause is over: the frame that comes, now or once its picture has been read.
std::optional<Frame> tickAndWait(ShowPlayer& player)
{
    // The spy exists before tick, so a frame emitted inside tick, as from memory, is caught at
    // once. When tick returns false nothing is awaited and the result is empty. Otherwise the
    // helper waits up to ten seconds for the read to end, and uses only the first emission.
    QSignalSpy spy(&player, &ShowPlayer::frame);
    if (!player.tick())
        return std::nullopt;
    if (spy.isEmpty() && !spy.wait(10000))
        return std::nullopt;
    return Frame{spy.first().at(0).value<QImage>(), spy.first().at(1).toString()};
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
        HeldPool held;
        ShowState state;
        ShowPlayer player(state, files, true, QSize(1000, 1000), held.pool);
        const QList<QSize> sizes = {{10, 20}, {30, 40}, {50, 60}};
        for (int i = 0; i < 3; ++i) {
            const auto frame = tickAndWait(player);
            QVERIFY(frame);
            QCOMPARE(frame->picture.size(), sizes[i]);
            QCOMPARE(frame->label, files[i]);
            // showLoaded turns true only on the third tick, once every entry has been read.
            // showIndex names the next entry and wraps from 2 to 0.
            QCOMPARE(state.showLoaded, i == 2);
            QCOMPARE(state.showIndex, (i + 1) % 3);
        }
        // Second pass with every file gone: the pictures come from memory, at once.
        for (const QString& f : files)
            QVERIFY(QFile::remove(f));
        // Four ticks from index 0 give a, b, c and a again, through i % 3. The files are gone, so
        // each frame must be emitted inside tick itself, which a spy size of 1 right after the
        // call shows.
        for (int i = 0; i < 4; ++i) {
            QSignalSpy spy(&player, &ShowPlayer::frame);
            QVERIFY(player.tick());
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.first().at(0).value<QImage>().size(), sizes[i % 3]);
            QCOMPARE(spy.first().at(1).toString(), files[i % 3]);
        }
        // Across both passes each file was decoded only once.
        for (const QString& f : files)
            QCOMPARE(held.decodes(f), 1);
        QVERIFY(!player.reading());
    }

    void labelIsEmptyWhenPathIsOff()
    {
        QTemporaryDir dir;
        const QStringList files = {makePicture(dir, "a.bmp", 4, 4), makePicture(dir, "b.bmp", 5, 5)};
        HeldPool held;
        ShowState state;
        // With the path off, three ticks over two files also cover the wrap back to the first, and
        // every label stays empty.
        ShowPlayer player(state, files, false, QSize(100, 100), held.pool);
        for (int i = 0; i < 3; ++i) {
            const auto frame = tickAndWait(player);
            QVERIFY(frame);
            QVERIFY(!frame->picture.isNull());
            QCOMPARE(frame->label, QString());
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
        HeldPool held;
        ShowState state;
        // The list is good1, missing, damaged, good2, so the two failed entries sit between the
        // good ones.
        ShowPlayer player(state, {good1, missing, damaged, good2}, showPath, QSize(100, 100), held.pool);

        auto frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), QSize(6, 6));
        // The missing and damaged entries are passed over: the next tick shows good2, labelled
        // as good2 (or not at all), never with a failed entry's name.
        frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), QSize(7, 7));
        QCOMPARE(frame->label, showPath ? good2 : QString());
        QVERIFY(state.showLoaded);
        // After good2, the last entry, the index has wrapped to 0.
        QCOMPARE(state.showIndex, 0);
        // Later passes skip them too, without reading again.
        frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), QSize(6, 6));
        QCOMPARE(frame->label, showPath ? good1 : QString());
        frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), QSize(7, 7));
        // After two passes the two failed entries together count two decodes.
        QCOMPARE(held.decodes(missing) + held.decodes(damaged), 2);
    }

    void nothingLoadableChangesNothing()
    {
        QTemporaryDir dir;
        HeldPool held;
        ShowState state;
        ShowPlayer player(state, {dir.filePath("x.bmp"), dir.filePath("y.jpg")}, true, QSize(100, 100), held.pool);
        QSignalSpy frames(&player, &ShowPlayer::frame);
        // tick still returns true while the first entry is unread. Once every read has finished
        // and showLoaded is set, each later tick returns false, and no frame is ever emitted.
        QVERIFY(player.tick());  // the first entry is not read yet
        QTRY_VERIFY(state.showLoaded && !player.reading());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!player.tick());
        QVERIFY(frames.isEmpty());
    }

    // What the show keeps is what the whole picture cut to the screen gives, pixel for pixel, in
    // every format: JPEGs decoded only that far, a turned JPEG, and formats decoded whole.
    void keepsOnlyTheTopLeftTheScreenCanShow_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("kept");
        // Each row is a name, the picture size, the screen size and the expected kept size, the
        // smaller of picture and screen on each axis. For example, 301 x 203 on a 99 x 77 screen
        // keeps 99 x 77, and 40 x 303 on 100 x 80 keeps 40 x 80.
        const QList<std::tuple<const char*, QSize, QSize, QSize>> sizes = {
            {"smaller", QSize(40, 30), QSize(100, 80), QSize(40, 30)},
            {"wider", QSize(301, 30), QSize(100, 80), QSize(100, 30)},
            {"taller", QSize(40, 303), QSize(100, 80), QSize(40, 80)},
            {"both, mid-block edges", QSize(301, 203), QSize(99, 77), QSize(99, 77)},
        };
        // Every size row runs in each of the four formats, sixteen rows in all.
        for (const char* format : {"bmp", "gif", "jpg", "jpg turned"}) {
            for (const auto& [name, picture, screen, kept] : sizes)
                QTest::addRow("%s %s", format, name) << QString::fromLatin1(format) << picture << screen << kept;
        }
    }
    void keepsOnlyTheTopLeftTheScreenCanShow()
    {
        QFETCH(QString, format);
        QFETCH(QSize, picture);
        QFETCH(QSize, screen);
        QFETCH(QSize, kept);
        QTemporaryDir dir;
        // left(3) turns "jpg turned" into the extension jpg, like the other JPEG rows.
        const QString path = dir.filePath(QStringLiteral("p.") + format.left(3));
        QByteArray bytes;
        if (format == QLatin1String("gif")) {
            bytes = fixtures::gif(fixtures::quadrants(picture.width(), picture.height()));
        } else if (format == QLatin1String("bmp")) {
            QVERIFY(fixtures::save(fixtures::quadrants(picture.width(), picture.height()), path, "BMP"));
        } else {
            // Orientation 6 stores the picture turned: its shown top-left is another corner of the file.
            const bool turned = format.endsWith(QLatin1String("turned"));
            // The turned photo is made with width and height swapped. After orientation 6 the
            // shown picture then has the row's own size, which the check on whole confirms.
            bytes = jpegOf(turned ? fixtures::photoLike(picture.height(), picture.width())
                                  : fixtures::photoLike(picture.width(), picture.height()));
            if (turned)
                bytes = fixtures::withExifOrientation(bytes, 6);
        }
        if (!bytes.isEmpty())
            QVERIFY(fixtures::writeFile(path, bytes));
        // The whole picture from LoadPicture, with its orientation applied, is the reference that
        // the kept frame is cut from.
        const auto whole = LoadPicture(path);
        QVERIFY(whole);
        QCOMPARE(whole->size(), picture);

        HeldPool held;
        ShowState state;
        ShowPlayer player(state, {path, path}, true, screen, held.pool);
        const auto frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), kept);
        // The frame must match the top-left kept rectangle of the whole picture pixel for pixel.
        // So a partial or turned decode has to give exactly what cutting the full one gives.
        QCOMPARE(frame->picture, whole->copy(QRect(QPoint(0, 0), kept)));
    }

    // A JPEG too big to decode whole is still shown: only the screen's part of it is ever decoded.
    void hugeJpegShowsItsTopLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.jpg"));
        QVERIFY(fixtures::writeFile(path, fixtures::uniformJpeg(QSize(20000, 20000))));
        // LoadPicture refuses the 20000 x 20000 JPEG outright, yet the player still yields a full
        // 640 x 480 frame for the screen.
        QVERIFY(!LoadPicture(path));
        HeldPool held;
        ShowState state;
        ShowPlayer player(state, {path}, true, QSize(640, 480), held.pool);
        const auto frame = tickAndWait(player);
        QVERIFY(frame);
        QCOMPARE(frame->picture.size(), QSize(640, 480));
    }
};

QTEST_MAIN(TestShowPlayer)
#include "tst_showplayer.moc"
