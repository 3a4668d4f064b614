#include "pictures/PicturePool.h"

#include "pictures/Pictures.h"

#include <QThread>

#include <cerrno>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Linux gives each thread its own nice value; these name the calling thread.
int threadNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    return errno == 0 ? nice : 0;
}
}  // namespace

void PoolTicket::cancel()
{
    m_cancelled.store(true);
    const std::lock_guard lock(m_mutex);
    if (m_budget)
        m_budget->wake();
}

void PoolTicket::waitingIn(DecodeBudget* budget)
{
    const std::lock_guard lock(m_mutex);
    m_budget = budget;
}

void PoolTicket::setPriority(int priority)
{
    m_priority.store(priority);
    const std::lock_guard lock(m_mutex);
    if (m_budget)
        m_budget->wake();
}

PicturePool::PicturePool(PictureDecoder decoder, int threads, qint64 budgetBytes, QObject* parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_budget(budgetBytes), m_ownerNice(threadNice())
{
    m_threads.setMaxThreadCount(threads > 0 ? threads : qMax(2, QThread::idealThreadCount()));
    // Decodes of big pictures use deep stacks in some codecs.
    m_threads.setStackSize(8 * 1024 * 1024);
}

PicturePool::~PicturePool()
{
    m_threads.clear();
    m_threads.waitForDone();
}

std::shared_ptr<PoolTicket> PicturePool::decode(QObject* receiver, int priority, const QString& path,
                                                const PictureRequest& request,
                                                std::function<void(Result<LoadedPicture>)> deliver,
                                                DecodeBudget* budget)
{
    DecodeBudget* use = budget ? budget : &m_budget;
    auto work = [decoder = m_decoder, convert = m_convert, path, request, use,
                 screen = &m_screen]() -> Result<LoadedPicture> {
        Result<LoadedPicture> loaded = decoder(path, request, use);
        if (!loaded)
            return loaded;
        if (request.onWhite && !drawready::isReady(loaded->picture)) {
            if (const Status ready = convert(loaded->picture); !ready)
                return ready.error();
        }
        if (!screen->isSrgb() && !decodeCancelled())
            loaded->screen = screen->forScreen(loaded->picture);
        return loaded;
    };
    return run(receiver, priority, std::move(work), std::move(deliver));
}

void PicturePool::queue(const std::shared_ptr<PoolTicket>& ticket, std::function<void()> work)
{
    PoolTicket* held = ticket.get();  // `work` keeps it
    QRunnable* runnable = QRunnable::create([this, held, work = std::move(work)] {
        bool express = false;
        {
            const std::lock_guard lock(held->m_mutex);
            held->m_queued = nullptr;
            express = std::exchange(held->m_express, false);
        }
        const bool background = held->priority() < Shown;
        if (background)
            ++m_backgroundRunning;
        work();
        if (background)
            --m_backgroundRunning;
        if (express) {
            m_threads.setMaxThreadCount(m_threads.maxThreadCount() - 1);
            m_expressBusy.store(false);
        }
    });
    const std::lock_guard lock(held->m_mutex);
    held->m_queued = runnable;
    start(*held, runnable, held->priority());
}

void PicturePool::start(PoolTicket& ticket, QRunnable* runnable, int priority)
{
    // The shown picture never queues behind background work that took every worker (a stopped
    // build's decodes end only at their next check): it gets a thread beside them, one at a time.
    if (priority >= Shown && m_backgroundRunning.load() > 0
        && m_threads.activeThreadCount() >= m_threads.maxThreadCount() && !m_expressBusy.exchange(true)) {
        ticket.m_express = true;
        // Queued first at its priority, ahead of the rest: the thread one more allows takes it.
        m_threads.start(runnable, priority);
        m_threads.setMaxThreadCount(m_threads.maxThreadCount() + 1);
        return;
    }
    m_threads.start(runnable, priority);
}

void PicturePool::prioritize(PoolTicket& ticket, int priority)
{
    ticket.setPriority(priority);
    // QThreadPool does not reorder its queue: work no worker has taken is queued again.
    const std::lock_guard lock(ticket.m_mutex);
    if (ticket.m_queued && m_threads.tryTake(ticket.m_queued))
        start(ticket, ticket.m_queued, priority);
}

void PicturePool::yieldToWindow() const
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // Raising one's own nice value needs no privilege; should it fail, the worker runs as before.
    setpriority(PRIO_PROCESS, id_t(gettid()), qMin(19, m_ownerNice + kWorkerNiceness));
}

void PicturePool::release(QImage picture)
{
    if (picture.isNull())
        return;
    // Ahead of the decodes: it takes no time, and it gives memory back to them.
    m_threads.start([picture = std::move(picture)]() mutable { picture = QImage(); }, Shown + 1);
}

Result<LoadedPicture> decodePicture(const QString& path, const PictureRequest& request, DecodeBudget* budget)
{
    QSize natural;
    Result<QImage> picture = VbError{};
    switch (request.kind) {
    case PictureRequest::Kind::Whole: picture = LoadPicture(path, budget, request.byteLimit); break;
    case PictureRequest::Kind::Reduced: picture = LoadPictureReduced(path, &natural, request.wanted, budget); break;
    case PictureRequest::Kind::TopLeft:
        picture = request.firstLook ? LoadPictureFirstLook(path, request.part, budget, &natural)
                                    : LoadPictureTopLeft(path, request.part, budget, &natural);
        break;
    }
    if (!picture)
        return picture.error();
    if (!natural.isValid())
        natural = picture->size();
    return LoadedPicture{*picture, natural};
}
