// When the picture formats plugin cannot be opened, its files are refused as damaged pictures
// (481), without a crash, and every other format still loads.
#include "pictures/Pictures.h"
#include "support/FixtureTools.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class PictureFormatsMissingTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QTemporaryDir m_modules;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // A module that is there but does not open: the search stops at it.
        QVERIFY(fixtures::writeFile(m_modules.filePath("pictureformats.so"), "no es una biblioteca"));
        qputenv("NIMBORA_MODULE_DIR", m_modules.path().toUtf8());
    }

    void theirFilesAreInvalidPictures()
    {
        const QImage source = fixtures::quadrants(9, 7);
        QVERIFY(source.save(path("source.png"), "png"));
        QString why;
        QVERIFY2(fixtures::runTool("avifenc", {"-l", path("source.png"), path("picture.avif")}, &why), qPrintable(why));
        QVERIFY2(fixtures::runTool("cjxl", {"-d", "0", path("source.png"), path("picture.jxl")}, &why),
                 qPrintable(why));
        for (const char* name : {"picture.avif", "picture.jxl", "picture.avif"}) {  // asked again after failing
            const auto picture = LoadPicture(path(name));
            QVERIFY2(!picture.ok(), name);
            QCOMPARE(picture.error().number, 481);
            QSize natural;
            const auto reduced = LoadPictureReduced(path(name), &natural, [](QSize) { return QSize(2, 2); });
            QVERIFY(!reduced.ok());
            QCOMPARE(reduced.error().number, 481);
        }
        const auto png = LoadPicture(path("source.png"));
        QVERIFY(png.ok());
        QCOMPARE(png->size(), source.size());
    }
};

QTEST_MAIN(PictureFormatsMissingTest)
#include "tst_picture_formats_missing.moc"
