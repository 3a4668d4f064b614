/*
 * Counts reserved decode bytes under one mutex. A Hold returns its bytes when destroyed or
 * assigned over, and each release wakes every waiting reserve to check again.
 */
#include "platform/DecodeBudget.h"

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        if (budget_)
            budget_->release(bytes_);
        budget_ = other.budget_;
        bytes_ = other.bytes_;
        other.budget_ = nullptr;
    }
    return *this;
}

DecodeBudget::Hold::~Hold()
{
    if (budget_)
        budget_->release(bytes_);
}

DecodeBudget::Hold DecodeBudget::reserve(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    std::unique_lock lock(mutex_);
    // With a total of 100 and 60 used, a reserve of 50 waits; with nothing used, even 150 passes
    // at once and runs alone.
    freed_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= total_; });
    used_ += bytes;
    peak_ = qMax(peak_, used_);
    return Hold(this, bytes);
}

void DecodeBudget::release(qint64 bytes)
{
    {
        const std::lock_guard lock(mutex_);
        used_ -= bytes;
    }
    freed_.notify_all();
}

qint64 DecodeBudget::inUse() const
{
    const std::lock_guard lock(mutex_);
    return used_;
}

qint64 DecodeBudget::peak() const
{
    const std::lock_guard lock(mutex_);
    return peak_;
}
