// The real decoders ask the cancel check between rows (JPEG bands, PNG rows, BMP rows) or
// records (WMF), and a decode cancelled part way ends there with error 32755.
#include "metafile/tst_metafile_writer.h"
#include "pictures/DecodeWork.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QtTest>

namespace {

// The work of a decode run on the test's thread: it counts the checks and answers "cancelled"
// from the `cancelAt`th on (0: never).
class CountingWork final : public DecodeWork {
public:
    explicit CountingWork(int cancelAt) : m_cancelAt(cancelAt) {}
    bool cancelled() const override
    {
        ++m_asks;
        return m_cancelAt > 0 && m_asks >= m_cancelAt;
    }
    int priority() const override { return 0; }
    void waitingIn(DecodeBudget*) override {}
    int asks() const { return m_asks; }

private:
    int m_cancelAt;
    mutable int m_asks = 0;
};

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A drawing of `records` rectangles.
QByteArray manyRecordsWmf(int records)
{
    metafiletest::WmfWriter w(QRect(0, 0, 400, 300), 96);
    w.record(0x02FC, {0, 0x00FF, 0, 0});  // CreateBrushIndirect: solid, red
    w.record(0x012D, {0});                // SelectObject
    for (int i = 0; i < records; ++i)
        w.record(0x041B, {20 + i % 200, 20 + i % 300, i % 100, i % 150});  // Rectangle
    return w.finish();
}

constexpr int kCancelAt = 3;

}  // namespace

class DecodersCancelTest : public QObject {
    Q_OBJECT
private slots:
    void aCancelledDecodeEndsAtItsNextCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fewestChecks");  // of a whole decode: a band, a row or a record each
        const QImage picture = fixtures::quadrants(1200, 1600);
        QTest::newRow("jpeg") << fixtures::uniformJpeg(QSize(2400, 3200)) << 3200 / 16;
        QTest::newRow("png") << pngOf(picture) << 1600;
        QTest::newRow("bmp") << fixtures::bmpTopDown24(picture) << 1600;
        QTest::newRow("wmf") << manyRecordsWmf(2000) << 2000 / 16;
    }
    void aCancelledDecodeEndsAtItsNextCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fewestChecks);
        {
            CountingWork whole(0);
            const DecodeWork::Scope scope(&whole);
            const Result<QImage> picture = LoadPictureData(bytes);
            QVERIFY2(picture, qPrintable(picture ? QString() : picture.error().message()));
            QVERIFY2(whole.asks() >= fewestChecks, qPrintable(QString::number(whole.asks())));
        }
        for (const int cancelAt : {1, kCancelAt}) {
            CountingWork cancelled(cancelAt);
            const DecodeWork::Scope scope(&cancelled);
            const Result<QImage> picture = LoadPictureData(bytes);
            QVERIFY(!picture);
            QCOMPARE(picture.error().number, vberr::kCancel);
            // The check that said so, and at most one more on the way out.
            QVERIFY2(cancelled.asks() <= cancelAt + 1, qPrintable(QString::number(cancelled.asks())));
        }
    }

    // Outside the pool's work nothing is ever cancelled.
    void withoutWorkNothingIsCancelled()
    {
        QVERIFY(!DecodeWork::current());
        QVERIFY(!decodeCancelled());
        QVERIFY(LoadPictureData(fixtures::uniformJpeg(QSize(64, 64))));
    }
};

QTEST_GUILESS_MAIN(DecodersCancelTest)
#include "tst_decoders_cancel.moc"
