// Cancelling reaches the decode under way: it stops at its next check and gives its memory back;
// waits for memory go by priority; and a picture let go of is freed on a worker.
#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DocumentLoader.h"
#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/ReadAhead.h"
#include "support/GatedDecoder.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kBudget = 1000;
constexpr int kMostSteps = 1000;

// A decoder stand-in that names its files by what they do: "hold*" reserves 800 bytes and then
// takes steps, one for each permit the test gives, asking the cancel check before each; the
// others reserve 600 and end. Each notes when it got its memory and how it ended. Declare the
// pool after it: a pool that goes gives its held decodes every permit they could want.
class SteppingDecoder {
public:
    QSemaphore permits;
    QSemaphore stepped;

    // A pool that ends the run of its stepping decodes when it goes.
    struct Pool : PicturePool {
        Pool(SteppingDecoder& stand, int threads) : PicturePool(stand.decoder(), threads, kBudget), stand(stand) {}
        ~Pool() override
        {
            stand.permits.release(kMostSteps * 8);
            waitForIdle();
        }
        SteppingDecoder& stand;
    };

    int steps() const { return m_steps.load(); }
    QStringList admitted() const
    {
        const std::lock_guard lock(m_mutex);
        return m_admitted;
    }
    QStringList cancelled() const
    {
        const std::lock_guard lock(m_mutex);
        return m_cancelled;
    }

    PictureDecoder decoder()
    {
        return [this](const QString& path, const PictureRequest&, DecodeBudget* budget) -> Result<LoadedPicture> {
            const QString name = path.section(QLatin1Char('/'), -1);
            const bool holds = name.startsWith(QLatin1String("hold"));
            const DecodeBudget::Hold hold = budget->reserve(holds ? 800 : 600);
            if (decodeCancelled())
                return ended(name);
            note(m_admitted, name);
            for (int step = 0; holds && step < kMostSteps; ++step) {
                permits.acquire();
                if (decodeCancelled())
                    return ended(name);
                ++m_steps;
                stepped.release();
            }
            return LoadedPicture{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4)};
        };
    }

private:
    void note(QStringList& list, const QString& name)
    {
        const std::lock_guard lock(m_mutex);
        list << name;
    }
    VbError ended(const QString& name)
    {
        note(m_cancelled, name);
        return decodeCancelledError();
    }

    mutable std::mutex m_mutex;
    QStringList m_admitted;
    QStringList m_cancelled;
    std::atomic<int> m_steps{0};
};

QThread* g_window = nullptr;
std::atomic<int> g_made{0};
std::atomic<int> g_freed{0};
std::atomic<int> g_freedOnWindow{0};

// A picture that notes whether the window's thread frees it.
Result<LoadedPicture> noteFreeing(const QString&, const PictureRequest&, DecodeBudget*)
{
    ++g_made;
    auto* pixels = new uchar[64 * 48 * 4]();
    QImage image(pixels, 64, 48, 64 * 4, QImage::Format_RGB32, [](void* p) {
        delete[] static_cast<uchar*>(p);
        if (QThread::currentThread() == g_window)
            ++g_freedOnWindow;
        ++g_freed;
    });
    return LoadedPicture{image, image.size()};
}

}  // namespace

class DecodeCancelTest : public QObject {
    Q_OBJECT
private slots:
    // The next picture waits for the memory of the one it superseded only until that one's
    // next check, not until its decode would have ended.
    void aSupersededDecodeStopsAtItsNextCheckAndGivesItsMemoryBack()
    {
        SteppingDecoder stand;
        SteppingDecoder::Pool pool(stand, 2);
        DocumentLoader loader(pool);
        const auto old = loader.load("hold");
        stand.permits.release(3);
        QVERIFY(stand.stepped.tryAcquire(3, 20000));

        const auto next = loader.load("next");
        QTRY_COMPARE(pool.budget().waiting(), 1);
        stand.permits.release(1);
        QTRY_VERIFY(next->isShown());
        QCOMPARE(stand.steps(), 3);
        QCOMPARE(stand.cancelled(), QStringList{"hold"});
        QVERIFY(pool.waitForIdle(20000));
        QCOMPARE(pool.budget().inUse(), 0);
        QVERIFY(old->isLoading());
    }

    // A decode waiting for memory leaves at once when it is cancelled, holding nothing.
    void aCancelledWaitForMemoryEndsAtOnce()
    {
        SteppingDecoder stand;
        SteppingDecoder::Pool pool(stand, 2);
        const auto holder = PictureDocument::load(pool, "hold");
        QTRY_COMPARE(pool.budget().inUse(), 800);
        const auto waiter = PictureDocument::load(pool, "waiter");
        QTRY_COMPARE(pool.budget().waiting(), 1);

        waiter->cancel();
        QTRY_COMPARE(stand.cancelled(), QStringList{"waiter"});
        QCOMPARE(pool.budget().waiting(), 0);
        QCOMPARE(pool.budget().inUse(), 800);  // the holder's, still under way
        holder->cancel();
        stand.permits.release(1);
        QVERIFY(pool.waitForIdle(20000));
        QCOMPARE(stand.admitted(), QStringList{"hold"});
    }

    // When memory frees, the waiting decode of the highest priority goes first, whatever the
    // order they came in; a document raised while it waits goes by its new priority.
    void memoryGoesToTheHighestPriorityWaiting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QString>("raised");  // prioritized to Shown while it waits
        QTest::addColumn<QStringList>("order");
        QTest::newRow("by priority") << QStringList{"back", "thumb", "shown", "preview"}
                                     << QList<int>{PicturePool::Background, PicturePool::Thumbnails, PicturePool::Shown,
                                                   PicturePool::Preview}
                                     << QString() << QStringList{"shown", "preview", "thumb", "back"};
        QTest::newRow("same priority: first come")
            << QStringList{"one", "two"} << QList<int>{PicturePool::Preview, PicturePool::Preview} << QString()
            << QStringList{"one", "two"};
        QTest::newRow("raised while waiting")
            << QStringList{"back", "thumb"} << QList<int>{PicturePool::Background, PicturePool::Thumbnails}
            << QString("back") << QStringList{"back", "thumb"};
    }
    void memoryGoesToTheHighestPriorityWaiting()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, priorities);
        QFETCH(QString, raised);
        QFETCH(QStringList, order);
        SteppingDecoder stand;
        SteppingDecoder::Pool pool(stand, int(names.size()) + 1);
        const auto holder = PictureDocument::load(pool, "hold", PictureRequest::whole(), PicturePool::Shown);
        QTRY_COMPARE(pool.budget().inUse(), 800);
        std::vector<std::shared_ptr<PictureDocument>> waiting;
        for (int i = 0; i < names.size(); ++i) {
            waiting.push_back(PictureDocument::load(pool, names[i], PictureRequest::whole(), priorities[i]));
            QTRY_COMPARE(pool.budget().waiting(), i + 1);
        }
        for (const auto& document : waiting)
            if (document->path() == raised)
                document->prioritize(PicturePool::Shown);

        holder->cancel();
        stand.permits.release(1);
        QVERIFY(pool.waitForIdle(20000));
        QCOMPARE(stand.admitted(), QStringList{"hold"} + order);
    }

    // A stopped build's decodes keep both workers only until their next check, and the Normal
    // view's picture asked meanwhile does not queue behind them: it is decoded at once.
    void theShownPictureDoesNotWaitBehindAStoppedBuild()
    {
        QSemaphore permits;
        std::atomic<int> started{0};
        std::atomic<int> stopped{0};
        const PictureDecoder stand = [&](const QString& path, const PictureRequest&,
                                         DecodeBudget*) -> Result<LoadedPicture> {
            if (path.startsWith(QLatin1String("bomb"))) {
                ++started;
                // A decode that would run for ever, asking the cancel check at each step.
                for (;;) {
                    permits.acquire();
                    if (decodeCancelled()) {
                        ++stopped;
                        return decodeCancelledError();
                    }
                }
            }
            return LoadedPicture{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4)};
        };
        PicturePool pool(stand, 2);
        const auto cleanup = qScopeGuard([&] {
            permits.release(1000);
            QVERIFY(pool.waitForIdle(20000));
        });
        QObject build;
        std::vector<std::shared_ptr<PoolTicket>> thumbs;
        for (int i = 0; i < 4; ++i)
            thumbs.push_back(pool.decode(&build, PicturePool::Thumbnails, QStringLiteral("bomb%1.jpg").arg(i),
                                         PictureRequest::reduced([](QSize) { return QSize(1, 1); }),
                                         [](Result<LoadedPicture>) {}));
        QTRY_COMPARE(started.load(), 2);

        // "Parar": the build's decodes are dropped; the two under way still run.
        for (const auto& ticket : thumbs)
            ticket->cancel();
        const auto shown = PictureDocument::load(pool, QStringLiteral("small.jpg"));
        QTRY_VERIFY(shown->isShown());
        QCOMPARE(stopped.load(), 0);

        // At their next check they stop, and the two never started never run.
        permits.release(2);
        QTRY_COMPARE(stopped.load(), 2);
        QVERIFY(pool.waitForIdle(20000));
        QCOMPARE(started.load(), 2);
    }

    // A read-ahead the view adopts before a worker reached it runs before the thumbnails queued
    // ahead of it.
    void anAdoptedReadAheadRunsBeforeLowerWork()
    {
        QTemporaryDir dir;
        for (const char* name : {"ahead.png", "thumb.png"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        GatedDecoder gate;
        QStringList order;
        std::mutex mutex;
        const PictureDecoder noting = [&](const QString& path, const PictureRequest&,
                                          DecodeBudget*) -> Result<LoadedPicture> {
            const std::lock_guard lock(mutex);
            order << path.section(QLatin1Char('/'), -1);
            return LoadedPicture{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4)};
        };
        PicturePool pool(gate.decoder(noting), 1);
        gate.hold("busy");
        const auto busy = PictureDocument::load(pool, "busy");
        QTRY_VERIFY(gate.waiting("busy"));
        ReadAhead readAhead(pool, kBudget * 1000);
        readAhead.keep({dir.filePath("ahead.png")});
        const auto thumb =
            PictureDocument::load(pool, dir.filePath("thumb.png"), PictureRequest::whole(), PicturePool::Thumbnails);
        DocumentLoader view(pool, PicturePool::Shown);
        const auto adopted = view.adopt(readAhead.take(dir.filePath("ahead.png")));
        QVERIFY(adopted);

        gate.release("busy");
        QTRY_VERIFY(adopted->isShown());
        QTRY_VERIFY(thumb->isShown());
        QCOMPARE(order, (QStringList{"busy", "ahead.png", "thumb.png"}));
    }

    // However a decoded picture is let go of on the window's thread, a worker frees it.
    void aPictureLetGoIsFreedOnAWorker_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("document dropped once shown") << "dropped";
        QTest::newRow("cancelled before its delivery") << "undelivered";
        QTest::newRow("superseded while decoding") << "superseded";
        QTest::newRow("read ahead no longer wanted") << "read ahead";
    }
    void aPictureLetGoIsFreedOnAWorker()
    {
        QFETCH(QString, how);
        g_window = QThread::currentThread();
        g_made = 0;
        g_freed = 0;
        g_freedOnWindow = 0;
        GatedDecoder gate;
        PicturePool pool(gate.decoder(noteFreeing), 2);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));

        if (how == "dropped") {
            auto document = PictureDocument::load(pool, path);
            QTRY_VERIFY(document->isShown());
            document.reset();
        } else if (how == "undelivered") {
            const auto document = PictureDocument::load(pool, path);
            QVERIFY(pool.waitForIdle(20000));  // decoded, its delivery not yet run
            document->cancel();
            QCoreApplication::sendPostedEvents();
        } else if (how == "superseded") {
            DocumentLoader loader(pool);
            gate.hold("a.png");
            const auto older = loader.load(path);
            QTRY_VERIFY(gate.waiting("a.png"));
            loader.load("b.png");
            gate.release("a.png");
            QVERIFY(pool.waitForIdle(20000));
            QCoreApplication::sendPostedEvents();
            QVERIFY(older->isLoading());
        } else {
            ReadAhead readAhead(pool, kBudget * 1000);
            readAhead.keep({path});
            QVERIFY(pool.waitForIdle(20000));
            QCoreApplication::sendPostedEvents();
            readAhead.keep({});
        }
        QVERIFY(pool.waitForIdle(20000));
        QVERIFY(g_made.load() > 0);
        QTRY_COMPARE(g_freed.load(), g_made.load());
        QCOMPARE(g_freedOnWindow.load(), 0);
    }
};

QTEST_MAIN(DecodeCancelTest)
#include "tst_decode_cancel.moc"
