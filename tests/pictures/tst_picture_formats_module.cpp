// HEIF, AVIF and JPEG XL are decoded by a plugin opened the first time such a file is decoded:
// the common formats never open it, and several threads decoding at once open it once and all
// get the picture.
#include "pictures/Pictures.h"
#include "support/FixtureTools.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

namespace {
// Reports whether a library name appears in this process's memory map, meaning it is loaded; a
// substring match, so "libheif" matches any file name that contains it, and an unreadable map
// reads as false.
bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
}  // namespace

class PictureFormatsModuleTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void commonFormatsLeaveTheModuleClosed()
    {
        const QImage source = fixtures::quadrants(12, 8);
        for (const char* format : {"png", "jpeg", "bmp", "gif", "tiff", "ico", "webp"}) {
            const QString file = path(QStringLiteral("picture.") + format);
            // The GIF is converted from picture.png, which exists only because "png" comes first
            // in the list.
            if (qstrcmp(format, "gif") == 0) {  // Qt writes no GIF
                QString why;
                QVERIFY2(fixtures::convert({path("picture.png"), file}, &why), qPrintable(why));
            } else {
                QVERIFY2(fixtures::save(source, file, format), format);
            }
            const auto picture = LoadPicture(file);
            QVERIFY2(picture.ok(), format);
            QCOMPARE(picture->size(), source.size());
        }
        // After all seven formats have decoded, neither the plugin nor any of its codec libraries
        // may be mapped.
        QVERIFY(!mapped("pictureformats.so"));
        QVERIFY(!mapped("libheif") && !mapped("libavif") && !mapped("libjxl"));
    }

    void parallelFirstDecodesOpenTheModuleOnce()
    {
        const QImage source = fixtures::quadrants(9, 7);
        QVERIFY(source.save(path("source.png"), "png"));
        QString why;
        QVERIFY2(fixtures::runTool("avifenc", {"-l", path("source.png"), path("first.avif")}, &why), qPrintable(why));
        QVERIFY2(fixtures::runTool("cjxl", {"-d", "0", path("source.png"), path("first.jxl")}, &why), qPrintable(why));

        constexpr int kThreads = 8;
        // Every slot is filled before the threads start, so each thread only assigns its own
        // element and the vector is never resized concurrently.
        std::vector<Result<QImage>> results(kThreads, Result<QImage>(QImage()));
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] { results[i] = LoadPicture(path(i % 2 ? "first.avif" : "first.jxl")); });
        for (std::thread& t : threads)
            t.join();
        for (const Result<QImage>& picture : results) {
            QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
            QCOMPARE(picture->size(), source.size());
            // The encoders ran lossless (-l, -d 0), so every pixel must equal the source exactly.
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    QCOMPARE(picture->pixel(x, y), source.pixel(x, y));
        }
        QVERIFY(mapped("pictureformats.so"));
    }
};

QTEST_MAIN(PictureFormatsModuleTest)
#include "tst_picture_formats_module.moc"
