/*
 * Carries out the budget's waits: each reservation joins a list of waiters and sleeps on one
 * condition variable until it fits and no other fitting, uncancelled waiter outranks it. A file
 * reservation stays open, keeping other files out, until its thread's picture reservation goes in
 * or the file's hold is released. Every release and every wake notifies all waiters, so each one
 * checks its own condition again.
 */
#include "pictures/DecodeBudget.h"

#include "pictures/DecodeWork.h"

namespace {
// Null work, a reservation outside the pool, is never cancelled.
bool cancelledWork(const DecodeWork* work)
{
    return work && work->cancelled();
}

int rankOf(const DecodeWork* work)
{
    // A reservation outside the pool's work ranks -1.
    return work ? work->priority() : -1;
}

// Tells the thread's work which budget it waits in, for as long as it waits.
class WaitingIn {
public:
    WaitingIn(DecodeWork* work, DecodeBudget* budget) : m_work(work)
    {
        if (m_work)
            m_work->waitingIn(budget);
    }
    ~WaitingIn()
    {
        if (m_work)
            m_work->waitingIn(nullptr);
    }
    WaitingIn(const WaitingIn&) = delete;
    WaitingIn& operator=(const WaitingIn&) = delete;

private:
    DecodeWork* m_work;
};
}  // namespace

// Gives back what this hold had before taking over the other's bytes; the other is emptied, so
// only one hold ever releases them.
DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        if (m_budget)
            m_budget->release(m_bytes, m_file);
        m_budget = other.m_budget;
        m_bytes = other.m_bytes;
        m_file = other.m_file;
        other.m_budget = nullptr;
    }
    return *this;
}

DecodeBudget::Hold::~Hold()
{
    if (m_budget)
        m_budget->release(m_bytes, m_file);
}

bool DecodeBudget::fits(const Waiter& w) const
{
    // A file waits for no open file and then for its bytes to fit, unless nothing is reserved:
    // with a total of 100 and 70 in use, 40 waits, yet with 0 in use 400 goes in alone.
    if (w.file)
        return m_openFile == 0 && (m_used == 0 || m_used + w.bytes <= m_total);
    // A picture whose own file is all that is reserved (m_used == own) goes in at any size.
    return m_used == w.own || m_used + w.bytes <= m_total;
}

bool DecodeBudget::outranked(const Waiter& me) const
{
    const int mine = rankOf(me.work);
    for (const Waiter* w : m_waiting) {
        // Only rivals that could go in now count; a cancelled one or one that does not fit cannot
        // hold this one back.
        if (w == &me || cancelledWork(w->work) || !fits(*w))
            continue;
        const int theirs = rankOf(w->work);
        // At equal priority the earlier arrival goes first.
        if (theirs > mine || (theirs == mine && w->order < me.order))
            return true;
    }
    return false;
}

bool DecodeBudget::admit(std::unique_lock<std::mutex>& lock, Waiter& me)
{
    me.order = ++m_arrivals;
    m_waiting.push_back(&me);
    // The predicate is checked under the lock at every wake, so a wake that comes early only costs
    // another look.
    m_freed.wait(lock, [&] { return cancelledWork(me.work) || (fits(me) && !outranked(me)); });
    m_waiting.remove(&me);
    // Those held back for this one look again.
    if (!m_waiting.empty())
        m_freed.notify_all();
    return !cancelledWork(me.work);
}

DecodeBudget::Hold DecodeBudget::reserve(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    DecodeWork* work = DecodeWork::current();
    const WaitingIn waiting(work, this);
    std::unique_lock lock(m_mutex);
    const bool pictureOfOpenFile = m_openFile != 0 && m_openThread == std::this_thread::get_id();
    // On the open file's own thread, that file's bytes are this picture's own and never count
    // against it.
    Waiter me{work, bytes, pictureOfOpenFile ? m_openBytes : 0, false, 0};
    if (!admit(lock, me))
        return Hold();
    m_used += bytes;
    m_peak = qMax(m_peak, m_used);
    // With its picture in, the file is no longer open; the lock is dropped before notifying so the
    // woken waiters can take it.
    if (pictureOfOpenFile) {
        m_openFile = 0;
        lock.unlock();
        m_freed.notify_all();
    }
    return Hold(this, bytes);
}

DecodeBudget::Hold DecodeBudget::reserveFile(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    DecodeWork* work = DecodeWork::current();
    const WaitingIn waiting(work, this);
    std::unique_lock lock(m_mutex);
    Waiter me{work, bytes, 0, true, 0};
    if (!admit(lock, me))
        return Hold();
    m_used += bytes;
    m_peak = qMax(m_peak, m_used);
    // File numbers start at 1, keeping 0 for none.
    m_openFile = ++m_lastFile;
    m_openThread = std::this_thread::get_id();
    m_openBytes = bytes;
    return Hold(this, bytes, m_openFile);
}

void DecodeBudget::release(qint64 bytes, quint64 file)
{
    {
        const std::lock_guard lock(m_mutex);
        m_used -= bytes;
        // A decode that ends before its picture (a file that is no picture) lets the next file in.
        if (file != 0 && file == m_openFile)
            m_openFile = 0;
    }
    m_freed.notify_all();
}

void DecodeBudget::wake()
{
    // Taking the lock orders this after a waiter's last look, so the waiter cannot miss it.
    {
        const std::lock_guard lock(m_mutex);
    }
    m_freed.notify_all();
}

qint64 DecodeBudget::inUse() const
{
    const std::lock_guard lock(m_mutex);
    return m_used;
}

qint64 DecodeBudget::peak() const
{
    const std::lock_guard lock(m_mutex);
    return m_peak;
}

int DecodeBudget::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_waiting.size());
}
