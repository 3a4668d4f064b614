// Pictures made ready to draw on the decode's worker: laid on white in their own pixels.
#include "pictures/DecodeWork.h"
#include "pictures/DrawReady.h"
#include "pictures/PicturePool.h"
#include "support/RecordingConverter.h"

#include <QtTest>

namespace {
// A work whose cancel check always answers yes, so any code run under its Scope stops at its first
// check; its priority and budget wait do nothing.
struct Cancelled final : DecodeWork {
    bool cancelled() const override { return true; }
    int priority() const override { return 0; }
    void waitingIn(DecodeBudget*) override {}
};

// Makes a 130 by 70 picture and writes the raw value into every pixel by hand, bypassing any
// conversion, so a premultiplied value such as (128, 0, 0, 128) is stored exactly as given.
QImage filled(QImage::Format format, QRgb pixel)
{
    QImage image(130, 70, format);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel;
    return image;
}
}  // namespace

class TestDrawReady : public QObject {
    Q_OBJECT
private slots:
    void laidOnWhiteInPlace_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<uint>("pixel");
        QTest::addColumn<uint>("expected");
        const int straight = QImage::Format_ARGB32;
        const int premultiplied = QImage::Format_ARGB32_Premultiplied;
        // Worked cases on white: half red (255, 0, 0, 128) keeps red at 255, and green and blue
        // become 255 × (255 − 128) / 255 = 127; quarter black with alpha 64 gives 255 − 64 = 191;
        // the premultiplied half red is the same colour already multiplied, so it gives the same
        // 255, 127, 127.
        QTest::newRow("clear") << straight << uint(qRgba(10, 20, 30, 0)) << uint(qRgb(255, 255, 255));
        QTest::newRow("opaque") << straight << uint(qRgba(10, 20, 30, 255)) << uint(qRgb(10, 20, 30));
        QTest::newRow("half red") << straight << uint(qRgba(255, 0, 0, 128)) << uint(qRgb(255, 127, 127));
        QTest::newRow("quarter black") << straight << uint(qRgba(0, 0, 0, 64)) << uint(qRgb(191, 191, 191));
        QTest::newRow("premultiplied half red")
            << premultiplied << uint(qRgba(128, 0, 0, 128)) << uint(qRgb(255, 127, 127));
        QTest::newRow("premultiplied clear") << premultiplied << uint(qRgba(0, 0, 0, 0)) << uint(qRgb(255, 255, 255));
    }
    void laidOnWhiteInPlace()
    {
        QFETCH(int, format);
        QFETCH(uint, pixel);
        QFETCH(uint, expected);
        QImage picture = filled(QImage::Format(format), pixel);
        // Keeps the address of the pixels so the test can later check that the conversion wrote
        // into the same memory.
        const uchar* before = picture.constBits();
        QVERIFY(!drawready::isReady(picture));
        QVERIFY(drawready::layOnWhite(picture).ok());
        QVERIFY(drawready::isReady(picture));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.constBits(), before);  // no second picture beside it
        // Both corners are checked, the first pixel and the last, so every row was converted.
        QCOMPARE(picture.pixel(0, 0), QRgb(expected));
        QCOMPARE(picture.pixel(129, 69), QRgb(expected));
    }

    void aCancelledDecodeStops()
    {
        Cancelled work;
        const DecodeWork::Scope scope(&work);
        // Under the always-cancelled work, layOnWhite gives back error kCancel instead of a
        // finished picture.
        QImage picture = filled(QImage::Format_ARGB32, qRgba(0, 0, 0, 0));
        const Status done = drawready::layOnWhite(picture);
        QVERIFY(!done.ok());
        QCOMPARE(done.error().number, vberr::kCancel);
    }

    // Only requests that ask are converted, and on the worker that decoded them.
    void thePoolConvertsWhatIsAskedOnItsWorker()
    {
        const QImage clear = filled(QImage::Format_ARGB32, qRgba(0, 0, 255, 0));
        // For any path the decoder hands back a copy of a fully transparent blue ARGB32 picture.
        PicturePool pool([clear](const QString&, const PictureRequest&, DecodeBudget*) -> Result<LoadedPicture> {
            return LoadedPicture{clear.copy(), clear.size()};
        });
        RecordingConverter recorder;
        pool.setConverter(recorder.converter());
        QObject receiver;
        QList<QImage> got;
        // The first request has no onWhite and the second asks for it; QTRY waits for each
        // delivery before the next request goes out, so got[0] and got[1] keep that order.
        for (const bool onWhite : {false, true}) {
            PictureRequest request = PictureRequest::whole();
            request.onWhite = onWhite;
            pool.decode(&receiver, PicturePool::Shown, QStringLiteral("x.png"), request,
                        [&got](Result<LoadedPicture> r) { got.append(r ? r->picture : QImage()); });
            QTRY_COMPARE(got.size(), onWhite ? 2 : 1);
        }
        QCOMPARE(got[0].format(), QImage::Format_ARGB32);
        QCOMPARE(got[1].format(), QImage::Format_RGB32);
        // Transparent blue laid on white comes out pure white.
        QCOMPARE(got[1].pixel(5, 5), qRgb(255, 255, 255));
        const QList<RecordingConverter::Call> calls = recorder.calls();
        // Exactly one conversion, made for the onWhite request, off the test's thread, and on the
        // very pixels that were delivered.
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls[0].thread != QThread::currentThread());
        QCOMPARE(calls[0].bits, got[1].constBits());
    }
};

QTEST_MAIN(TestDrawReady)
#include "tst_draw_ready.moc"
