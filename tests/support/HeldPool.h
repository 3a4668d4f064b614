#pragma once

#include "pictures/PicturePool.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>

// A decode pool whose decoder decodes as the program's does, except that the files put on hold
// wait at a gate until the test lets them through: the test decides when a slow picture's
// decode ends, without any timing. Everything held goes through when the pool goes.
class HeldPool {
public:
    HeldPool() : pool([this](const QString& path, const PictureRequest& request, DecodeBudget* budget) {
        arrive(path);
        return decodePicture(path, request, budget);
    }) {}
    ~HeldPool() { releaseAll(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    void hold(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        m_held.insert(path);
    }
    void release(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        m_held.remove(path);
        m_changed.wakeAll();
    }
    void releaseAll()
    {
        QMutexLocker lock(&m_mutex);
        m_held.clear();
        m_changed.wakeAll();
    }
    // Decodes waiting at the gate now.
    int waiting() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waiting;
    }
    // Decodes of `path` started so far.
    int decodes(const QString& path) const
    {
        QMutexLocker lock(&m_mutex);
        return m_decodes.value(path);
    }

private:
    void arrive(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        ++m_decodes[path];
        if (!m_held.contains(path))
            return;
        ++m_waiting;
        while (m_held.contains(path))
            m_changed.wait(&m_mutex);
        --m_waiting;
    }

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QSet<QString> m_held;
    QHash<QString, int> m_decodes;
    int m_waiting = 0;

public:
    // Declared last: it goes first, once the gate is open, and waits for its workers.
    PicturePool pool;
};
