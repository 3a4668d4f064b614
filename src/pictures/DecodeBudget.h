#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// Bounds the memory of picture decodes running at once, in bytes. A decode reserves what it
// will allocate and waits until that fits beside the others; one that is bigger than the whole
// budget runs only when nothing else does, so it is slow but never refused here.
class DecodeBudget {
public:
    // Gives the reservation back when it goes.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept : m_budget(other.m_budget), m_bytes(other.m_bytes) { other.m_budget = nullptr; }
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class DecodeBudget;
        Hold(DecodeBudget* budget, qint64 bytes) : m_budget(budget), m_bytes(bytes) {}
        DecodeBudget* m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    explicit DecodeBudget(qint64 bytes) : m_total(bytes) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Blocks until `bytes` fit (or nothing else is reserved).
    Hold reserve(qint64 bytes);
    // Bytes reserved now; the most reserved at once since construction.
    qint64 inUse() const;
    qint64 peak() const;

private:
    void release(qint64 bytes);

    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
    qint64 m_peak = 0;
};
