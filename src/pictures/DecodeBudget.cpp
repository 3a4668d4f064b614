#include "pictures/DecodeBudget.h"

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        if (m_budget)
            m_budget->release(m_bytes, m_file);
        m_budget = other.m_budget;
        m_bytes = other.m_bytes;
        m_file = other.m_file;
        other.m_budget = nullptr;
    }
    return *this;
}

DecodeBudget::Hold::~Hold()
{
    if (m_budget)
        m_budget->release(m_bytes, m_file);
}

DecodeBudget::Hold DecodeBudget::reserve(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    std::unique_lock lock(m_mutex);
    const bool pictureOfOpenFile = m_openFile != 0 && m_openThread == std::this_thread::get_id();
    const qint64 own = pictureOfOpenFile ? m_openBytes : 0;
    m_freed.wait(lock, [&] { return m_used == own || m_used + bytes <= m_total; });
    m_used += bytes;
    m_peak = qMax(m_peak, m_used);
    if (pictureOfOpenFile) {
        m_openFile = 0;
        lock.unlock();
        m_freed.notify_all();
    }
    return Hold(this, bytes);
}

DecodeBudget::Hold DecodeBudget::reserveFile(qint64 bytes)
{
    bytes = qMax<qint64>(0, bytes);
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return m_openFile == 0 && (m_used == 0 || m_used + bytes <= m_total); });
    m_used += bytes;
    m_peak = qMax(m_peak, m_used);
    m_openFile = ++m_lastFile;
    m_openThread = std::this_thread::get_id();
    m_openBytes = bytes;
    return Hold(this, bytes, m_openFile);
}

void DecodeBudget::release(qint64 bytes, quint64 file)
{
    {
        const std::lock_guard lock(m_mutex);
        m_used -= bytes;
        // A decode that ends before its picture (a file that is no picture) lets the next file in.
        if (file != 0 && file == m_openFile)
            m_openFile = 0;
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
