/*
 * Keeps per-thread pointers to the current pool work and to the clock in charge, and builds from
 * them the stop checks that decoders call. The clock reads the thread's processor time again only
 * when the coarse monotonic clock has moved. It adds the time reported from other threads and
 * stays over once its limit has passed.
 */
#include "pictures/DecodeWork.h"

#include "pictures/PicturesLog.h"

#include <ctime>

namespace {
thread_local DecodeWork* t_current = nullptr;
thread_local DecodeClock* t_clock = nullptr;

qint64 nanosecondsOf(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
}  // namespace

DecodeWork* DecodeWork::current()
{
    return t_current;
}

// Saves the previous work so that nested scopes restore it in reverse order.
DecodeWork::Scope::Scope(DecodeWork* work) : m_before(t_current)
{
    t_current = work;
}

DecodeWork::Scope::~Scope()
{
    t_current = m_before;
}

bool decodeCancelled()
{
    return t_current && t_current->cancelled();
}

VbError decodeCancelledError()
{
    return VbError::fromNumber(vberr::kCancel);
}

DecodeClock::DecodeClock(Nanoseconds limit, std::function<Nanoseconds()> now)
    : m_limit(limit), m_now(std::move(now)), m_owner(t_clock == nullptr)
{
    m_start = read();
    if (m_owner)
        t_clock = this;
}

DecodeClock::~DecodeClock()
{
    if (m_owner)
        t_clock = nullptr;
}

DecodeClock* DecodeClock::current()
{
    return t_clock;
}

DecodeClock::Nanoseconds DecodeClock::threadTime()
{
    return Nanoseconds(nanosecondsOf(CLOCK_THREAD_CPUTIME_ID));
}

DecodeClock::Nanoseconds DecodeClock::read()
{
    if (m_now)
        return m_now();
    // The coarse clock is a memory read; the thread's processor clock is a system call.
    const qint64 coarse = nanosecondsOf(CLOCK_MONOTONIC_COARSE);
    // While the coarse clock has not moved, the last processor time read is returned, so used()
    // may lag by one coarse tick.
    if (coarse != m_lastCoarse) {
        m_lastCoarse = coarse;
        m_last = threadTime();
    }
    return m_last;
}

DecodeClock::Nanoseconds DecodeClock::used()
{
    // Relaxed order is enough: only the sum is read, with no other memory tied to it.
    return read() - m_start + Nanoseconds(m_elsewhere.load(std::memory_order_relaxed));
}

bool DecodeClock::over()
{
    if (m_over)
        return true;
    if (used() <= m_limit)
        return false;
    // Latched, so the log line appears once and later checks skip reading the clock.
    m_over = true;
    qCInfo(lcPictures).noquote() << QStringLiteral("decode stopped: more than %1 ms of processor time")
                                        .arg(std::chrono::duration_cast<std::chrono::milliseconds>(m_limit).count());
    return true;
}

void DecodeClock::addElsewhere(Nanoseconds spent)
{
    m_elsewhere.fetch_add(spent.count(), std::memory_order_relaxed);
}

bool decodeOverTime()
{
    return t_clock && t_clock->over();
}

VbError decodeOverTimeError()
{
    // Outside a decode the default limit is named; a limit under one second is shown as 1 s.
    const qint64 seconds = t_clock ? std::chrono::duration_cast<std::chrono::seconds>(t_clock->limit()).count()
                                   : std::chrono::duration_cast<std::chrono::seconds>(kDecodeTimeLimit).count();
    return VbError::withText(vberr::kInvalidPicture,
                             QStringLiteral("La imagen no se puede leer: su lectura pasa de %1 s de proceso.")
                                 .arg(qMax<qint64>(1, seconds)));
}

bool decodeStopped()
{
    return decodeCancelled() || decodeOverTime();
}

VbError decodeStoppedError()
{
    // When both hold, the time's error wins, so the message says why the decode stopped.
    return t_clock && t_clock->over() ? decodeOverTimeError() : decodeCancelledError();
}
