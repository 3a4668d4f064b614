// A picture document: decoded on the pool, announced on the window's thread, and dropped
// without a trace when a newer request supersedes it.
#include "pictures/DocumentLoader.h"
#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Counts the pixel buffers released by trackedPicture; it is atomic because a buffer is freed on
// whichever thread drops the last QImage using it, and only the test that reads it resets it to
// zero.
std::atomic<int> g_freed{0};

// A picture whose pixels say when they are freed.
Result<LoadedPicture> trackedPicture(const QString&, const PictureRequest&, DecodeBudget*)
{
    // A zeroed 64 x 48 buffer with 4 bytes per pixel, which is the 256-byte line stride passed to
    // QImage below.
    auto* pixels = new uchar[64 * 48 * 4]();
    // QImage wraps the buffer without copying it and calls this cleanup when its last copy is
    // destroyed, so g_freed rises exactly when a decoded picture is let go.
    QImage image(pixels, 64, 48, 64 * 4, QImage::Format_RGB32, [](void* p) {
        delete[] static_cast<uchar*>(p);
        ++g_freed;
    });
    // Path, request and budget are ignored, so every path decodes to the same 64 x 48 picture with
    // that as its natural size.
    return LoadedPicture{image, image.size()};
}
}  // namespace

class TestPictureDocument : public QObject {
    Q_OBJECT
private slots:
    void announcesLoadedOrFailedWithTheNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("a picture") << "good.png" << 0;
        // The error column holds the number the failure must carry; 0 marks the row that must
        // load.
        QTest::newRow("missing") << "missing.png" << 53;
        QTest::newRow("not a picture") << "text.png" << 481;
    }
    void announcesLoadedOrFailedWithTheNumber()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        fixtures::save(fixtures::quadrants(30, 20), dir.filePath("good.png"), "PNG");
        QFile text(dir.filePath("text.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Text in a file with a picture's extension, so the extension alone cannot decide the
        // outcome.
        text.write("plain words");
        text.close();
        PicturePool pool;

        const auto document = PictureDocument::load(pool, dir.filePath(name));
        // The document is still Loading when load returns, so the spies attached next cannot miss
        // an announcement made on this thread afterwards.
        QCOMPARE(document->state(), PictureDocument::State::Loading);
        QSignalSpy loaded(document.get(), &PictureDocument::loaded);
        QSignalSpy failed(document.get(), &PictureDocument::failed);
        QTRY_VERIFY(!document->isLoading());

        QCOMPARE(loaded.size(), error == 0 ? 1 : 0);
        QCOMPARE(failed.size(), error == 0 ? 0 : 1);
        if (error == 0) {
            QCOMPARE(document->state(), PictureDocument::State::Shown);
            QCOMPARE(document->naturalSize(), QSize(30, 20));
            QCOMPARE(document->picture().size(), QSize(30, 20));
        } else {
            QCOMPARE(document->state(), PictureDocument::State::Failed);
            // The error number must agree in the failed signal's VbError and in error().
            QCOMPARE(failed.first().first().value<VbError>().number, error);
            QCOMPARE(document->error().number, error);
            QVERIFY(document->picture().isNull());
        }
    }

    // The older request of a view never announces anything, and its picture is freed as soon
    // as its decode ends; the newer one is announced.
    void aSupersededLoadEmitsNothingAndFreesItsPicture()
    {
        g_freed = 0;
        GatedDecoder gate;
        PicturePool pool(gate.decoder(trackedPicture));
        DocumentLoader loader(pool);
        // Held before loading, so the "old" decode blocks inside the decoder until released.
        gate.hold("old");

        const auto older = loader.load("old");
        QSignalSpy olderLoaded(older.get(), &PictureDocument::loaded);
        QSignalSpy olderFailed(older.get(), &PictureDocument::failed);
        // Waiting until the old decode is actually inside the decoder makes the newer load
        // supersede running work rather than queued work.
        QTRY_VERIFY(gate.waiting("old"));
        const auto newer = loader.load("new");
        QSignalSpy newerLoaded(newer.get(), &PictureDocument::loaded);
        QVERIFY(newerLoaded.wait(20000));
        QVERIFY(!loader.pending());

        gate.release("old");
        QVERIFY(pool.waitForIdle(20000));
        // waitForIdle only says the old decode returned; delivering posted events first means the
        // zero counts below are not just announcements still in the queue.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(olderLoaded.size(), 0);
        QCOMPARE(olderFailed.size(), 0);
        QVERIFY(older->isLoading());
        QVERIFY(older->picture().isNull());
        // Exactly one buffer has been freed, and it belongs to the older picture, because the
        // newer document still holds its picture.
        QCOMPARE(g_freed.load(), 1);  // the older picture's; the newer one is still held
        QCOMPARE(newer->picture().size(), QSize(64, 48));
    }

    // Work dropped before a worker reached it never runs.
    void aRequestDroppedBeforeItStartsIsNeverDecoded()
    {
        GatedDecoder gate;
        PicturePool pool(gate.decoder(trackedPicture), 1);
        gate.hold("first");
        const auto first = PictureDocument::load(pool, "first");
        QTRY_VERIFY(gate.waiting("first"));
        // "first" is still held, so "second" has not started when it is cancelled.
        auto second = PictureDocument::load(pool, "second");
        second->cancel();
        gate.release("first");
        QVERIFY(pool.waitForIdle(20000));
        // calls counts the decoder's invocations for a path; zero means the cancelled request was
        // dropped and never reached the decoder.
        QCOMPARE(gate.calls("second"), 0);
    }

    // On a busy machine the window's thread must not queue for the processor behind its decodes.
    void workersRunNicerThanTheWindow()
    {
        // The decoder always fails, but it is never used: run below supplies its own work.
        PicturePool pool(
            [](const QString&, const PictureRequest&, DecodeBudget*) -> Result<LoadedPicture> { return VbError{}; }, 2);
        // With PRIO_PROCESS and a thread id, Linux reads that single thread's nice value, which is
        // the calling thread's here.
        const int window = getpriority(PRIO_PROCESS, id_t(gettid()));
        // Nice values stop at 19, so a worker could not get the full offset and the comparison
        // below would be meaningless.
        if (window + PicturePool::kWorkerNiceness > 19)
            QSKIP("the test already runs at the lowest priority");
        // -100 is outside the nice range of -20 to 19, so an unwritten value can never pass the
        // comparison.
        std::atomic<int> worker{-100};
        int delivered = 0;
        pool.run(
            &pool, PicturePool::Shown,
            [&worker] {
                worker = getpriority(PRIO_PROCESS, id_t(gettid()));
                return 0;
            },
            [&delivered](int) { ++delivered; });
        QTRY_COMPARE(delivered, 1);
        QCOMPARE(worker.load(), window + PicturePool::kWorkerNiceness);
        // The calling thread keeps its priority, so only the worker threads were lowered and not
        // the whole process.
        QCOMPARE(getpriority(PRIO_PROCESS, id_t(gettid())), window);
    }
};

QTEST_MAIN(TestPictureDocument)
#include "tst_picture_document.moc"
