// The shared thumbnail cache: entries written, found, made stale, failures, and other programs'
// entries. The cache lives under the private XDG_CACHE_HOME the test runner gives each test.
#include "browse/ThumbCache.h"
#include "browse/ThumbRenderer.h"
#include "metafile/tst_metafile_writer.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

namespace {

const QColor kFace(Qt::gray);

QByteArray uriOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

QString largeEntry(const QString& path)
{
    return ThumbCache::defaultRoot() + "/large/"
        + QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex() + ".png";
}

qint64 mtimeOf(const QString& path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// The PNG's chunks in file order: type, and for tEXt chunks "key=value".
QStringList chunks(const QByteArray& png)
{
    QStringList out;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "tEXt") {
            const QByteArray data = png.mid(at + 8, length);
            const int nul = data.indexOf('\0');
            out << QString::fromLatin1(data.left(nul) + '=' + data.mid(nul + 1));
        } else {
            out << QString::fromLatin1(type);
        }
        at += 12 + length;
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture file's bytes in `format`, of noise so that no part of it repeats.
QByteArray noisy(QSize size, const char* format)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 251, (x + y * 53) % 241));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, format, 95);
    return bytes;
}

// A large entry as another program writes it, with the picture's size.
bool writeForeignEntry(const QString& path, QColor colour, QSize natural)
{
    QImage entry = solid(QSize(256, 192), colour);
    entry.setText("Thumb::URI", QString::fromLatin1(uriOf(path)));
    entry.setText("Thumb::MTime", QString::number(mtimeOf(path)));
    entry.setText("Thumb::Image::Width", QString::number(natural.width()));
    entry.setText("Thumb::Image::Height", QString::number(natural.height()));
    return QDir().mkpath(QFileInfo(largeEntry(path)).path()) && entry.save(largeEntry(path), "png");
}

}  // namespace

class TstThumbCache : public QObject {
    Q_OBJECT
private slots:
    void largeSizes_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("large");
        QTest::newRow("camera") << QSize(4000, 3000) << QSize(256, 192);
        QTest::newRow("portrait") << QSize(1000, 2000) << QSize(128, 256);
        QTest::newRow("small kept") << QSize(200, 100) << QSize(200, 100);
        QTest::newRow("thin") << QSize(10000, 3) << QSize(256, 1);
    }
    void largeSizes()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, large);
        QCOMPARE(ThumbCache::largeSize(natural), large);
    }

    // The first drawing writes the large entry: the standard's name, text chunks before the
    // image data, private modes; the second drawing comes from it, into the same rectangle.
    void entryIsWrittenAndFoundAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto ñ #1.jpg"));
        QVERIFY(fixtures::save(fixtures::quadrants(1000, 500), path, "jpeg"));
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        const auto first = renderCachedThumbnail(path, kFace, &cache);
        QVERIFY(first);

        const QString entry = largeEntry(path);
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QVERIFY(uriOf(path).contains("foto%20%C3%B1%20%231.jpg"));
        const QStringList seen = chunks(readAll(entry));
        const QStringList texts{"Thumb::URI=" + QString::fromLatin1(uriOf(path)),
                                "Thumb::MTime=" + QString::number(mtimeOf(path)),
                                "Thumb::Size=" + QString::number(QFileInfo(path).size()),
                                "Thumb::Image::Width=1000",
                                "Thumb::Image::Height=500",
                                "Software=" + ThumbCache::defaultCreator()};
        for (const QString& t : texts) {
            QVERIFY2(seen.contains(t), qPrintable(seen.join('|')));
            QVERIFY(seen.indexOf(t) < seen.indexOf("IDAT"));
        }
        // Checksums are right: a reader keeps the texts and the picture.
        const QImage stored(entry);
        QCOMPARE(stored.size(), QSize(256, 128));
        QCOMPARE(stored.text("Thumb::URI").toLatin1(), uriOf(path));
        QCOMPARE(QFile::permissions(entry) & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        for (const QString& folder : {ThumbCache::defaultRoot(), ThumbCache::defaultRoot() + "/large"})
            QCOMPARE(QFile::permissions(folder) & 0x7777,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                         | QFile::ExeUser);
        QCOMPARE(QDir(ThumbCache::defaultRoot() + "/large").entryList(QDir::Files).size(), 1);  // no temporaries left

        // Found again: a red entry of the same file is what gets drawn, at (1, 18, 138, 69).
        const auto source = ThumbCache::source(path);
        QVERIFY(source);
        QVERIFY(cache.find(*source));
        QVERIFY(cache.store(*source, solid(QSize(256, 128), Qt::red), QSize(1000, 500)));
        const auto second = renderCachedThumbnail(path, kFace, &cache);
        QVERIFY(second);
        QCOMPARE(second->natural, QSize(1000, 500));
        QCOMPARE(QColor(second->image.pixel(70, 17)), kFace);
        QCOMPARE(QColor(second->image.pixel(70, 18)), QColor(Qt::red));
        QCOMPARE(QColor(second->image.pixel(138, 86)), QColor(Qt::red));
        QCOMPARE(QColor(second->image.pixel(70, 87)), kFace);
    }

    // Entries of other programs, written as they write them (long texts compressed), are used;
    // one that does not record the natural size gets it from the file.
    void otherProgramsEntriesAreUsed_data()
    {
        QTest::addColumn<bool>("recordsSize");
        QTest::newRow("with size") << true;
        QTest::newRow("without size") << false;
    }
    void otherProgramsEntriesAreUsed()
    {
        QFETCH(bool, recordsSize);
        QTemporaryDir dir;
        const QString path = dir.filePath("tall.png");
        QVERIFY(fixtures::save(fixtures::quadrants(500, 1000), path, "png"));
        QImage theirs = solid(QSize(128, 256), Qt::blue);
        theirs.setText("Thumb::URI", QString::fromLatin1(uriOf(path)));
        theirs.setText("Thumb::MTime", QString::number(mtimeOf(path)));
        if (recordsSize) {
            theirs.setText("Thumb::Image::Width", "500");
            theirs.setText("Thumb::Image::Height", "1000");
        }
        QVERIFY(QDir().mkpath(QFileInfo(largeEntry(path)).path()));
        QVERIFY(theirs.save(largeEntry(path), "png"));
        const ThumbCache defaultCache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        const auto thumb = renderCachedThumbnail(path, kFace, &defaultCache);
        QVERIFY(thumb);
        QCOMPARE(thumb->natural, QSize(500, 1000));
        // 52 x 103 at (44, 1), drawn from their blue entry.
        QCOMPARE(QColor(thumb->image.pixel(44, 50)), QColor(Qt::blue));
        QCOMPARE(QColor(thumb->image.pixel(43, 50)), kFace);
        QCOMPARE(QColor(thumb->image.pixel(95, 103)), QColor(Qt::blue));
        QCOMPARE(QColor(thumb->image.pixel(96, 50)), kFace);
    }

    // Another program's entry stands for a file only when this program would read the file too:
    // not when it already failed to read it (its own failure entry, written before the other
    // program's entry came), nor when the loader's structure checks refuse the file.
    void foreignEntryOnlyForFilesTheLoaderTakes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readBefore");  // read (and refused) before the other entry came
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QSize>("natural");
        const QByteArray bmp = noisy(QSize(200, 150), "bmp");
        const QByteArray jpeg = noisy(QSize(200, 150), "jpeg");
        QTest::newRow("BMP cut to half its length")
            << "cut.bmp" << bmp.left(bmp.size() / 2) << false << false << QSize(200, 150);
        QTest::newRow("JPEG cut in half, end marker added")
            << "cut.jpg" << jpeg.left(jpeg.size() / 2) + QByteArray("\xFF\xD9", 2) << true << false << QSize(200, 150);
        QTest::newRow("drawing refused for its time")
            << "slow.wmf" << metafiletest::redRectangleWmf(QSize(300, 150), {75, 37}, {225, 112}) << true << false
            << QSize(300, 150);
        QTest::newRow("whole JPEG") << "whole.jpg" << jpeg << false << true << QSize(200, 150);
        QTest::newRow("whole BMP") << "whole.bmp" << bmp << false << true << QSize(200, 150);
    }
    void foreignEntryOnlyForFilesTheLoaderTakes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readBefore);
        QFETCH(bool, drawn);
        QFETCH(QSize, natural);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(fixtures::writeFile(path, bytes));
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        if (readBefore) {
            // The loader refuses the cut JPEG itself; the drawing as the player does past its
            // 5 s of processor time (a stand-in, so the test does not take them).
            const PictureDecoder refusesDrawings = [](const QString& file, const PictureRequest& request,
                                                      DecodeBudget* budget) -> Result<LoadedPicture> {
                if (file.endsWith(".wmf"))
                    return VbError::fromNumber(vberr::kInvalidPicture);
                return decodePicture(file, request, budget);
            };
            const auto first =
                renderCachedThumbnail(path, kFace, &cache, thumbmath::kThumbSize, nullptr, refusesDrawings);
            QVERIFY(!first);
            QCOMPARE(first.error().number, 481);
            QVERIFY(cache.hasFailure(*ThumbCache::source(path)));
        }
        QVERIFY(writeForeignEntry(path, Qt::blue, natural));
        const auto thumb = renderCachedThumbnail(path, kFace, &cache);
        QCOMPARE(bool(thumb), drawn);
        if (drawn)
            QCOMPARE(QColor(thumb->image.pixel(70, 52)), QColor(Qt::blue));
        else
            QCOMPARE(thumb.error().number, 481);
    }

    // A file changed since its entry was written (another MTime) is drawn again from the file,
    // and its entry made again.
    void staleEntryIsMadeAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.png");
        QVERIFY(fixtures::save(fixtures::quadrants(300, 200), path, "png"));
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        const auto source = ThumbCache::source(path);
        QVERIFY(source);
        QVERIFY(cache.store(*source, solid(QSize(256, 171), Qt::red), QSize(300, 200)));
        QCOMPARE(QColor(renderCachedThumbnail(path, kFace, &cache)->image.pixel(120, 80)), QColor(Qt::red));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QFileInfo(path).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();
        const auto thumb = renderCachedThumbnail(path, kFace, &cache);
        QVERIFY(thumb);
        QCOMPARE(QColor(thumb->image.pixel(120, 80)), QColor(Qt::white));
        QCOMPARE(thumb->image, renderThumbnail(path, kFace)->image);
        QVERIFY(chunks(readAll(largeEntry(path))).contains("Thumb::MTime=" + QString::number(mtimeOf(path))));
        QCOMPARE(QImage(largeEntry(path)).pixel(200, 150), qRgb(255, 255, 255));
    }

    // A file that is not a picture leaves a failure entry in this program's own folder and is
    // not read again while it stays the same (same MTime and size); once changed it is.
    void failureEntry()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.png");
        QByteArray png;
        {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            QVERIFY(fixtures::quadrants(40, 30).save(&b, "png"));
        }
        QByteArray damaged = png;
        damaged[1] = 'X';  // no longer a PNG signature
        QVERIFY(fixtures::writeFile(path, damaged));
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        const auto failed = renderCachedThumbnail(path, kFace, &cache);
        QVERIFY(!failed);
        QCOMPARE(failed.error().number, 481);
        const auto source = ThumbCache::source(path);
        QVERIFY(source);
        const QString failure = cache.failurePath(*source);
        QCOMPARE(QFileInfo(failure).path(), ThumbCache::defaultRoot() + "/fail/nimbora-1.0");
        const QStringList seen = chunks(readAll(failure));
        QVERIFY(seen.contains("Thumb::URI=" + QString::fromLatin1(source->uri)));
        QVERIFY(seen.contains("Thumb::MTime=" + QString::number(source->mtime)));
        QVERIFY(!QFileInfo::exists(largeEntry(path)));

        // Repaired behind the same MTime and size: still the recorded failure.
        const QDateTime when = QFileInfo(path).lastModified();
        QVERIFY(fixtures::writeFile(path, png));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(renderCachedThumbnail(path, kFace, &cache).error().number, 481);
        // A new MTime: read again, and drawn.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when.addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(renderCachedThumbnail(path, kFace, &cache));
        QVERIFY(QFileInfo::exists(largeEntry(path)));
    }

    // A file changed in place loses every entry of every size, other programs' too, and our
    // failure entry; another file's entries stay.
    void dropRemovesEveryEntryOfTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        const QString other = dir.filePath("other.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(60, 40), path, "BMP"));
        QVERIFY(fixtures::save(fixtures::quadrants(60, 40), other, "BMP"));
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        QVERIFY(renderCachedThumbnail(path, kFace, &cache));
        QVERIFY(renderCachedThumbnail(other, kFace, &cache));
        const QString name = QFileInfo(largeEntry(path)).fileName();
        QStringList entries{largeEntry(path), cache.failurePath(*ThumbCache::source(path))};
        for (const char* size : {"normal", "x-large", "xx-large"})
            entries << ThumbCache::defaultRoot() + '/' + size + '/' + name;
        for (const QString& entry : entries) {
            QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
            if (!QFileInfo::exists(entry))
                QVERIFY(fixtures::writeFile(entry, "entry"));
        }

        cache.drop(path);
        for (const QString& entry : entries)
            QVERIFY2(!QFileInfo::exists(entry), qPrintable(entry));
        QVERIFY(QFileInfo::exists(largeEntry(other)));
    }

    // A cache that cannot be made (its folder is a file) stores nothing and draws as without it.
    void unusableCacheFolder()
    {
        QTemporaryDir dir, home;
        const QString path = dir.filePath("a.jpg");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "jpeg"));
        QVERIFY(fixtures::writeFile(home.filePath("thumbnails"), "not a folder"));
        const ThumbCache cache(home.filePath("thumbnails"), ThumbCache::defaultCreator(), 0);
        const auto source = ThumbCache::source(path);
        QVERIFY(!cache.store(*source, solid(QSize(256, 192), Qt::red), QSize(640, 480)));
        const auto thumb = renderCachedThumbnail(path, kFace, &cache);
        QVERIFY(thumb);
        const ThumbCache defaultCache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        QCOMPARE(thumb->image, renderCachedThumbnail(path, kFace, &defaultCache)->image);
        QVERIFY(QFileInfo(home.filePath("thumbnails")).isFile());
    }

    // Pictures inside the cache itself are drawn but get no entries of their own.
    void noEntriesForTheCacheItself()
    {
        const ThumbCache cache(ThumbCache::defaultRoot(), ThumbCache::defaultCreator(), 0);
        const QString inside = ThumbCache::defaultRoot() + "/large/x.png";
        QVERIFY(QDir().mkpath(QFileInfo(inside).path()));
        QVERIFY(fixtures::save(fixtures::quadrants(30, 20), inside, "png"));
        const QStringList before = QDir(QFileInfo(inside).path()).entryList(QDir::Files);
        QVERIFY(renderCachedThumbnail(inside, kFace, &cache));
        QCOMPARE(QDir(QFileInfo(inside).path()).entryList(QDir::Files), before);
    }
};

QTEST_GUILESS_MAIN(TstThumbCache)
#include "tst_thumbcache.moc"
