#pragma once

#include "pictures/DecodeBudget.h"
#include "pictures/DecodeWork.h"
#include "pictures/DrawReady.h"
#include "pictures/PictureRequest.h"
#include "pictures/Pictures.h"
#include "pictures/ScreenColours.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A piece of work given to the pool, as its owner on the window's thread sees it. Cancelling
// it means its result is never delivered: when it has not started yet, it never runs; when it
// runs, its decode stops at its next check and its waits in the budget end at once.
class PoolTicket final : public DecodeWork {
public:
    explicit PoolTicket(int priority = 0) : m_priority(priority) {}

    void cancel();
    bool cancelled() const override { return m_cancelled.load(); }
    int priority() const override { return m_priority.load(); }
    void waitingIn(DecodeBudget* budget) override;

private:
    friend class PicturePool;
    // The budget's waits go by the new priority at once.
    void setPriority(int priority);

    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_priority;
    std::mutex m_mutex;
    DecodeBudget* m_budget = nullptr;  // where the work waits now
    QRunnable* m_queued = nullptr;     // the work while no worker has taken it
    bool m_express = false;            // started on the pool's thread beside its workers
};

// The worker threads that decode pictures for every view, and the memory their decodes may hold
// together. Work runs on a worker; its result comes back on the window's thread through the
// event loop, so nothing there ever waits for a decode. Lives for the run: a view that goes or
// supersedes its request cancels its ticket and never waits. The shown picture's decode never
// queues behind background work: with every worker busy with some, it runs on a thread beside.
class PicturePool : public QObject {
    Q_OBJECT
public:
    // Higher runs first among the work not yet started.
    enum Priority { Background = 0, Thumbnails = 1, Preview = 2, Shown = 3 };

    // threads 0: as many as the processor has, and at least two.
    explicit PicturePool(PictureDecoder decoder = decodePicture, int threads = 0,
                         qint64 budgetBytes = pictures::kDecodeLimitBytes, QObject* parent = nullptr);
    // Waits for the work under way (the program itself ends without coming here).
    ~PicturePool() override;

    DecodeBudget& budget() { return m_budget; }
    // The colours the screen shows in: each decode also makes its picture's copy for the screen.
    ScreenColours& screen() { return m_screen; }
    const PictureDecoder& decoder() const { return m_decoder; }
    // What makes a decoded picture ready to draw for a request that asks so (onWhite).
    void setConverter(PictureConverter convert) { m_convert = std::move(convert); }

    // Runs work() on a worker, then deliver(result) here, unless the ticket was cancelled
    // first. `receiver` (on the window's thread) must still exist for the delivery. While work()
    // runs, the ticket is its thread's DecodeWork. A result nobody takes is dropped on a worker.
    template <class Work, class Deliver>
    std::shared_ptr<PoolTicket> run(QObject* receiver, int priority, Work work, Deliver deliver)
    {
        auto ticket = std::make_shared<PoolTicket>(priority);
        QPointer<QObject> to(receiver);
        queue(ticket, [this, ticket, to, work = std::move(work), deliver = std::move(deliver)]() mutable {
            if (ticket->cancelled())
                return;
            yieldToWindow();
            auto result = [&] {
                const DecodeWork::Scope scope(ticket.get());
                return work();
            }();
            if (ticket->cancelled())
                return;  // the result goes here, on this worker
            // The pool outlives its workers, so it is there to hand the result over.
            QMetaObject::invokeMethod(
                this,
                [this, ticket, to, deliver = std::move(deliver), result = std::move(result)]() mutable {
                    if (!ticket->cancelled() && to)
                        deliver(std::move(result));
                    else
                        dropOnWorker(std::move(result));
                },
                Qt::QueuedConnection);
        });
        return ticket;
    }

    // A decode of `path` through the pool's decoder and budget (or `budget`), delivered as above;
    // laid on white there too when the request asks, with its copy in the screen's colours when
    // the screen is not sRGB.
    std::shared_ptr<PoolTicket> decode(QObject* receiver, int priority, const QString& path,
                                       const PictureRequest& request,
                                       std::function<void(Result<LoadedPicture>)> deliver,
                                       DecodeBudget* budget = nullptr);

    // Drops `picture` on a worker: freeing a big picture takes tens of milliseconds, which the
    // window's thread does not wait. Only the last holder frees, so give up the others first.
    void release(QImage picture);

    // Work of `ticket` not started yet runs at `priority` among the work not started; work
    // under way waits in the budget at that priority.
    void prioritize(PoolTicket& ticket, int priority);

    // How much nicer than the thread that made the pool its workers run (Linux nice steps).
    static constexpr int kWorkerNiceness = 5;

    // Waits until no work runs or waits (tests and benchmarks only).
    bool waitForIdle(int msecs = -1) { return m_threads.waitForDone(msecs); }

private:
    void queue(const std::shared_ptr<PoolTicket>& ticket, std::function<void()> work);
    // Starts `runnable` of `ticket` (whose mutex is held) at `priority`.
    void start(PoolTicket& ticket, QRunnable* runnable, int priority);
    // Destroys `value` on a worker: a result may hold a big picture.
    template <class T>
    void dropOnWorker(T value)
    {
        auto held = std::make_shared<T>(std::move(value));
        m_threads.start([held = std::move(held)]() mutable { held.reset(); }, Shown + 1);
    }

    // Lowers the calling worker's scheduling weight once, so on a busy machine the window's
    // thread is not made to wait for its turn behind the decodes it started.
    void yieldToWindow() const;

    PictureDecoder m_decoder;
    ScreenColours m_screen;
    PictureConverter m_convert = drawready::layOnWhite;
    DecodeBudget m_budget;
    QThreadPool m_threads;
    // A thread beside the workers runs the shown picture's decode now.
    std::atomic<bool> m_expressBusy{false};
    // Work below the shown picture's priority under way on the workers.
    std::atomic<int> m_backgroundRunning{0};
    const int m_ownerNice;
};
