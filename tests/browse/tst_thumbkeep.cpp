// The keep of a build's cell pictures: what goes in comes back exactly, from many writers at
// once, and a folder that cannot hold it keeps nothing.
#include "browse/ThumbKeep.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

class TstThumbKeep : public QObject {
    Q_OBJECT
private slots:
    // Writers on several threads each get a stretch of their own; every picture reads back as
    // it was stored, and the keep leaves no file behind in its folder.
    void picturesComeBackExactly()
    {
        QTemporaryDir folder;
        const ThumbKeep keep(folder.path());
        QVERIFY(keep.usable());
        constexpr int kWriters = 4, kEach = 16;
        const auto picture = [](int seed) {
            QImage image = fixtures::quadrants(140, 105).convertToFormat(QImage::Format_RGB32);
            for (int x = 0; x < 140; ++x)
                image.setPixel(x, seed % 105, qRgb(seed * 3, 255 - seed, x));
            return image;
        };
        std::vector<std::optional<ThumbKeep::Place>> places(kWriters * kEach);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                for (int i = 0; i < kEach; ++i)
                    places[size_t(w * kEach + i)] = keep.keep(picture(w * kEach + i));
            });
        for (std::thread& writer : writers)
            writer.join();
        for (int seed = 0; seed < kWriters * kEach; ++seed) {
            QVERIFY(places[seed].has_value());
            QCOMPARE(keep.read(*places[seed]), picture(seed));
        }
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(keep.read(ThumbKeep::Place{0, 0, QSize()}).isNull());
    }

    // A cache entry is kept as it is, with the natural size to draw it at.
    void entriesAreKeptAsTheyAre()
    {
        QTemporaryDir folder;
        const ThumbKeep keep(folder.path());
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(fixtures::quadrants(256, 192).save(&buffer, "png"));
        }
        const auto place = keep.keepEntry(png, QSize(4000, 3000));
        QVERIFY(place.has_value());
        QCOMPARE(place->length, png.size());
        QCOMPARE(place->natural, QSize(4000, 3000));
        QCOMPARE(keep.read(*place), QImage::fromData(png, "png"));
        QVERIFY(!keep.keepEntry(png, QSize()).has_value());
    }

    void unusableFolderKeepsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::writeFile(dir.filePath("file"), "in the way"));
        const ThumbKeep keep(dir.filePath("file"));
        QVERIFY(!keep.usable());
        QVERIFY(!keep.keep(fixtures::quadrants(10, 10)).has_value());
    }
};

QTEST_GUILESS_MAIN(TstThumbKeep)
#include "tst_thumbkeep.moc"
