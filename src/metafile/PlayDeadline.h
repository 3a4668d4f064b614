#pragma once

#include <cstdint>
#include <functional>

namespace metafile {

// When playing a metafile gives up. The players ask between records, and the EMF+ player between
// the records inside one comment (a single comment may hold a whole drawing). Once expired it
// stays expired, so every loop that asks afterwards stops too.
class PlayDeadline {
public:
    virtual ~PlayDeadline() = default;
    virtual bool expired() = 0;
};

// The processor time of the playing thread, from its first ask: decodes running side by side (or
// a busy machine) do not eat into each other's allowance, and a drawing that needs more than this
// much work is refused wherever it runs. Qt's fills stay on the playing thread (PaintThread.h), so
// its clock counts them.
class CpuDeadline final : public PlayDeadline {
public:
    explicit CpuDeadline(int64_t milliseconds);
    bool expired() override;

private:
    static int64_t threadCpuNanoseconds();

    int64_t m_allowance = 0;
    int64_t m_end = 0;
    bool m_started = false;
    int m_untilClock = 0;
    bool m_expired = false;
};

// A CpuDeadline that also expires as soon as `stop` says so (the picture is no longer wanted).
class StoppableDeadline final : public PlayDeadline {
public:
    StoppableDeadline(int64_t milliseconds, std::function<bool()> stop) : m_cpu(milliseconds), m_stop(std::move(stop))
    {
    }
    bool expired() override { return m_stopped = m_stopped || (m_stop && m_stop()) || m_cpu.expired(); }

private:
    CpuDeadline m_cpu;
    std::function<bool()> m_stop;
    bool m_stopped = false;
};

}  // namespace metafile
