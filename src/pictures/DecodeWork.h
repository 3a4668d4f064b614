#pragma once

#include "pictures/VbError.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>

class DecodeBudget;

// The piece of pool work a decode runs for, as the decode sees it from its worker: whether its
// owner still wants it, and the priority its waits for memory go by. The pool sets it around
// each piece of work (Scope), so no loader needs it passed along; decoders ask decodeCancelled()
// between rows, tiles or records and give up with decodeCancelledError().
class DecodeWork {
public:
    virtual bool cancelled() const = 0;
    virtual int priority() const = 0;
    // The budget the work waits in now (null: none), to be woken there when the work is
    // cancelled or its priority changes.
    virtual void waitingIn(DecodeBudget* budget) = 0;

    // The work running on this thread; null outside the pool's work.
    static DecodeWork* current();

    // Makes `work` this thread's current work for as long as it lives.
    class Scope {
    public:
        explicit Scope(DecodeWork* work);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DecodeWork* m_before;
    };

protected:
    ~DecodeWork() = default;
};

// Whether the work running on this thread was cancelled: its result will never be delivered,
// so a decode stops at its next check and gives its memory back.
bool decodeCancelled();
// What a decode that stopped for that returns (never shown: nobody waits for it).
VbError decodeCancelledError();

// The processor time one decode may use, the metafile players' limit: a crafted file (a JPEG of
// thousands of scans, a grid of a thousand cells) costs without bound inside the size limits,
// while the largest real pictures tried take under two seconds on the decoding thread. Less
// would refuse pictures at the size limit on a busy machine, where faulting in a 1-GB picture
// alone takes seconds.
constexpr std::chrono::milliseconds kDecodeTimeLimit{5000};

// A decode's processor-time clock on this thread, from its construction for as long as it lives:
// this thread's time, and what the library threads working for it report (addElsewhere). A clock
// made while another runs on the thread leaves the outer one in charge, so a test's tighter limit
// holds through the loader's own.
class DecodeClock {
public:
    using Nanoseconds = std::chrono::nanoseconds;
    // `now` reads the processor time (tests pass a stand-in); by default this thread's clock,
    // read again only when the coarse wall clock has moved, so a check between RLE runs costs
    // next to nothing.
    explicit DecodeClock(Nanoseconds limit = kDecodeTimeLimit, std::function<Nanoseconds()> now = {});
    ~DecodeClock();
    DecodeClock(const DecodeClock&) = delete;
    DecodeClock& operator=(const DecodeClock&) = delete;

    // Whether the decode has used more than its limit; once over, it stays over. The first time
    // it is found over, the decode's log says so.
    bool over();
    Nanoseconds used();
    Nanoseconds limit() const { return m_limit; }
    // Processor time a library thread spent for this decode; safe from any thread.
    void addElsewhere(Nanoseconds spent);

    // The clock in charge on this thread; null outside a decode.
    static DecodeClock* current();
    // This thread's processor time.
    static Nanoseconds threadTime();

private:
    Nanoseconds read();

    const Nanoseconds m_limit;
    const std::function<Nanoseconds()> m_now;
    Nanoseconds m_start{0};
    Nanoseconds m_last{0};
    qint64 m_lastCoarse = -1;
    std::atomic<qint64> m_elsewhere{0};
    bool m_over = false;
    bool m_owner = false;  // this clock is the thread's current one
};

// Whether the decode on this thread has passed its processor-time limit (false outside a decode).
bool decodeOverTime();
// What a decode refused for that returns: a message that says why.
VbError decodeOverTimeError();
// Whether the decode on this thread should stop at this check: cancelled, or past its time.
bool decodeStopped();
// The error of a decode that stopped at decodeStopped(): the time's when it passed its limit,
// else the cancel's.
VbError decodeStoppedError();
