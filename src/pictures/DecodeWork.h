#pragma once

#include "pictures/VbError.h"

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
