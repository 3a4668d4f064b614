// WMF and EMF files through the picture loader: every kind of decode tells their natural size,
// and their drawing waits for its memory in the decode budget as other pictures do.
#include "metafile/MetafilePlayer.h"
#include "metafile/tst_metafile_writer.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodedPicture.h"
#include "pictures/PictureRequest.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A red rectangle over the top-left quarter of a drawing of `size` pixels.
QByteArray wmfOf(QSize size)
{
    return metafiletest::redRectangleWmf(size, {0, 0}, {size.width() / 2, size.height() / 2});
}

QByteArray emfOf(QSize size)
{
    return metafiletest::redRectangleEmf(size, {0, 0}, {size.width() / 2, size.height() / 2});
}

}  // namespace

class MetafilePicturesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void everyDecodeTellsTheNaturalSize_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("wmf") << wmfOf(QSize(300, 150)) << QSize(300, 150);
        QTest::newRow("emf") << emfOf(QSize(200, 400)) << QSize(200, 400);
    }
    void everyDecodeTellsTheNaturalSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, natural);
        QCOMPARE(metafile::naturalSize(file), natural);
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(fixtures::writeFile(path, file));

        const auto whole = LoadPicture(path);
        QVERIFY(whole.ok());
        QCOMPARE(whole->size(), natural);
        QCOMPARE(QColor(whole->pixel(natural.width() / 4, natural.height() / 4)), QColor(Qt::red));

        QSize reducedNatural;
        const auto reduced = LoadPictureReduced(path, &reducedNatural, [](QSize) { return QSize(1, 1); });
        QVERIFY(reduced.ok());
        QCOMPARE(reducedNatural, natural);

        QSize topLeftNatural;
        const auto topLeft = LoadPictureTopLeft(path, QSize(50, 50), nullptr, &topLeftNatural);
        QVERIFY(topLeft.ok());
        QCOMPARE(topLeft->size(), QSize(50, 50));
        QCOMPARE(topLeftNatural, natural);

        const auto loaded = decodePicture(path, PictureRequest::reduced([](QSize) { return QSize(1, 1); }), nullptr);
        QVERIFY(loaded.ok());
        QCOMPARE(loaded->natural, natural);
    }

    // The drawing's memory is reserved in the budget as a picture's of its size is.
    void drawingIsReservedInTheBudget()
    {
        const QSize natural(400, 300);
        const QString path = m_dir.filePath("budget.emf");
        const QByteArray file = emfOf(natural);
        QVERIFY(fixtures::writeFile(path, file));
        DecodeBudget budget(qint64(1) << 30);
        QVERIFY(LoadPicture(path, &budget).ok());
        QVERIFY2(budget.peak() >= decodedpicture::bytesOf(natural), qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), 0);
    }
};

QTEST_GUILESS_MAIN(MetafilePicturesTest)
#include "tst_metafile_pictures.moc"
