/*
 * Queues bands of rows for a worker thread started only when there is a conversion and the picture
 * holds at least 8 MiB; otherwise add converts at once. add pushes under the mutex and wakes run,
 * which converts outside the lock and signals m_done when the queue is empty; finish waits for an
 * empty queue and an idle worker.
 */
#include "pictures/ColourBands.h"

#include <system_error>

ColourBands::ColourBands(const ColourConversion& conversion, qsizetype pictureBytes) : m_conversion(conversion)
{
    constexpr qsizetype kWorthIt = qsizetype(8) << 20;
    if (!conversion || pictureBytes < kWorthIt)
        return;
    try {
        // If no thread can be started it stays unjoinable, and add converts on the caller's
        // thread.
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
}

ColourBands::~ColourBands()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        // Queued bands are dropped; run sees m_stop and returns without converting them.
        m_bands.clear();
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void ColourBands::add(uchar* first, qsizetype stride, int width, int rows)
{
    if (!m_conversion)
        return;
    if (!m_thread.joinable()) {
        m_conversion.applyRows(first, stride, width, rows);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_bands.push_back({first, stride, width, rows});
    }
    m_wake.notify_one();
}

void ColourBands::finish()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_bands.empty() && !m_busy; });
}

void ColourBands::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_bands.empty(); });
        if (m_stop)
            return;
        const Band band = m_bands.front();
        m_bands.pop_front();
        // m_busy keeps finish waiting while the band just taken is still being converted, although
        // the queue is already empty.
        m_busy = true;
        lock.unlock();
        m_conversion.applyRows(band.first, band.stride, band.width, band.rows);
        lock.lock();
        m_busy = false;
        if (m_bands.empty())
            m_done.notify_all();
    }
}
