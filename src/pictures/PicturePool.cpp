#include "pictures/PicturePool.h"

#include "pictures/Pictures.h"

#include <QThread>

#include <cerrno>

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
    return run(
        receiver, priority, [decoder = m_decoder, path, request, use] { return decoder(path, request, use); },
        std::move(deliver));
}

void PicturePool::queue(const std::shared_ptr<PoolTicket>& ticket, std::function<void()> work)
{
    PoolTicket* held = ticket.get();  // `work` keeps it
    QRunnable* runnable = QRunnable::create([held, work = std::move(work)] {
        {
            const std::lock_guard lock(held->m_mutex);
            held->m_queued = nullptr;
        }
        work();
    });
    const std::lock_guard lock(held->m_mutex);
    held->m_queued = runnable;
    m_threads.start(runnable, held->priority());
}

void PicturePool::prioritize(PoolTicket& ticket, int priority)
{
    ticket.setPriority(priority);
    // QThreadPool does not reorder its queue: work no worker has taken is queued again.
    const std::lock_guard lock(ticket.m_mutex);
    if (ticket.m_queued && m_threads.tryTake(ticket.m_queued))
        m_threads.start(ticket.m_queued, priority);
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
