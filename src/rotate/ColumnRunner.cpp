#include "rotate/ColumnRunner.h"

#include "platform/QuitFlag.h"

ColumnRunner::ColumnRunner(const QuitFlag& quitting, QObject* parent) : QObject(parent), m_quitting(quitting)
{
    // A zero interval fires once the window system's pending events have been handled.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ColumnRunner::tick);
}

bool ColumnRunner::start(int count, Step step)
{
    if (m_running)
        return false;
    m_step = std::move(step);
    m_count = std::max(0, count);
    m_next = 0;
    m_running = true;
    m_sinceRefresh.start();
    m_timer.start();
    return true;
}

void ColumnRunner::tick()
{
    if (m_quitting.raised()) {
        // The program is ending: no further column, and no end steps that could ask the user.
        m_timer.stop();
        m_running = false;
        m_step = nullptr;
        return;
    }
    if (m_next < m_count)
        m_step(m_next++);
    if (m_next >= m_count) {
        end();
        return;
    }
    if (m_sinceRefresh.elapsed() >= kFrameMilliseconds) {
        m_sinceRefresh.restart();
        emit refresh();
    }
}

void ColumnRunner::finishNow()
{
    if (!m_running)
        return;
    while (m_next < m_count)
        m_step(m_next++);
    end();
}

void ColumnRunner::end()
{
    m_timer.stop();
    m_running = false;
    m_step = nullptr;
    emit refresh();
    emit finished();
}
