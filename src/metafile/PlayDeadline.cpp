#include "metafile/PlayDeadline.h"

#include <ctime>

namespace metafile {

namespace {
// Asking the clock is a system call; most records take far less, so it is read every few asks.
// A record that is slow by itself (a fill over a large picture) is counted by the asks around it.
constexpr int kAsksPerClock = 16;
}  // namespace

CpuDeadline::CpuDeadline(int64_t milliseconds) : m_allowance(milliseconds * 1000000) {}

bool CpuDeadline::expired()
{
    if (m_expired)
        return true;
    if (m_untilClock-- > 0)
        return false;
    m_untilClock = kAsksPerClock - 1;
    const int64_t now = threadCpuNanoseconds();
    // The clock is the thread that asks, which may not be the one that made the deadline.
    if (!m_started) {
        m_started = true;
        m_end = now + m_allowance;
    }
    m_expired = now > m_end;
    return m_expired;
}

int64_t CpuDeadline::threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace metafile
