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
        Hold(Hold&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class DecodeBudget;
        Hold(DecodeBudget* budget, qint64 bytes) : budget_(budget), bytes_(bytes) {}
        DecodeBudget* budget_ = nullptr;
        qint64 bytes_ = 0;
    };

    explicit DecodeBudget(qint64 bytes) : total_(bytes) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Blocks until `bytes` fit (or nothing else is reserved).
    Hold reserve(qint64 bytes);
    // Bytes reserved now; the most reserved at once since construction.
    qint64 inUse() const;
    qint64 peak() const;

private:
    void release(qint64 bytes);

    const qint64 total_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    qint64 used_ = 0;
    qint64 peak_ = 0;
};
