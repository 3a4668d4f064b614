#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

class DecodeWork;

// Bounds the memory of picture decodes running at once, in bytes. A decode reserves what it
// will allocate and waits until that fits beside the others; one that is bigger than the whole
// budget runs only when nothing else does, so it is slow but never refused here.
//
// A decode reserves twice: its file's bytes before it reads them (reserveFile), then its picture
// once the file has told its size (reserve, on the same thread). Only one decode at a time holds
// its file without its picture, so no two decodes each hold part of what they need while
// waiting for the other; every other holder has all it needs and will give it back.
//
// When memory frees, the waiting reservation of the highest priority that fits goes first (the
// priority of the pool work on its thread; a reservation made outside the pool's work ranks
// lowest), then the earliest. A wait whose work is cancelled ends at once, holding nothing.
class DecodeBudget {
public:
    // Gives the reservation back when it goes.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept : m_budget(other.m_budget), m_bytes(other.m_bytes), m_file(other.m_file)
        {
            other.m_budget = nullptr;
        }
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class DecodeBudget;
        Hold(DecodeBudget* budget, qint64 bytes, quint64 file = 0) : m_budget(budget), m_bytes(bytes), m_file(file) {}
        DecodeBudget* m_budget = nullptr;
        qint64 m_bytes = 0;
        quint64 m_file = 0;  // the file reservation this is, while it waits for its picture
    };

    explicit DecodeBudget(qint64 bytes) : m_total(bytes) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Blocks until `bytes` fit (or nothing else is reserved). On a thread whose file reservation
    // waits for its picture, these are that picture's bytes: they wait only for the others (the
    // file's own bytes never keep them out) and then let the next file in. Holds nothing when
    // the thread's work is cancelled (decodeCancelled() tells).
    Hold reserve(qint64 bytes);
    // Blocks until no other file waits for its picture and `bytes` fit (or nothing else is
    // reserved): the bytes of a file about to be read, held until its decode is over. Holds
    // nothing when the thread's work is cancelled.
    Hold reserveFile(qint64 bytes);
    // Bytes reserved now; the most reserved at once since construction.
    qint64 inUse() const;
    qint64 peak() const;
    // Reservations waiting now.
    int waiting() const;
    // Makes the waits look again at their work's cancel and priority.
    void wake();

private:
    struct Waiter {
        DecodeWork* work;
        qint64 bytes;
        qint64 own;  // a picture's: its file's bytes, which never keep it out
        bool file;
        quint64 order;
    };
    // Waits until `me` is the first that fits, or its work is cancelled (false).
    bool admit(std::unique_lock<std::mutex>& lock, Waiter& me);
    bool fits(const Waiter& w) const;
    bool outranked(const Waiter& me) const;
    void release(qint64 bytes, quint64 file);

    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
    qint64 m_peak = 0;
    // The file reservation waiting for its picture: its number (0: none), thread and bytes.
    quint64 m_openFile = 0;
    quint64 m_lastFile = 0;
    std::thread::id m_openThread;
    qint64 m_openBytes = 0;
    std::list<Waiter*> m_waiting;
    quint64 m_arrivals = 0;
};
