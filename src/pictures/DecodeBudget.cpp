#include "pictures/DecodeBudget.h"

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = other.m_budget;
        m_bytes = other.m_bytes;
        other.m_budget = nullptr;
    }
    return *this;
}

DecodeBudget::Hold::~Hold()
{
    if (m_budget)
        m_budget->release(m_bytes);
}

DecodeBudget::Hold DecodeBudget::reserve(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return m_used == 0 || m_used + bytes <= m_total; });
    m_used += bytes;
    m_peak = qMax(m_peak, m_used);
    return Hold(this, bytes);
}

void DecodeBudget::release(qint64 bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_used -= bytes;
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
