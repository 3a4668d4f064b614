#pragma once
// A decoder stand-in for the picture pool: counts the decodes of each file and, for the files
// held, waits on a gate until the test opens it, so a test can act while a decode is under way.

#include "pictures/PictureRequest.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

class GatedDecoder {
public:
    GatedDecoder() : m_s(std::make_shared<Shared>()) {}
    ~GatedDecoder() { releaseAll(); }
    GatedDecoder(const GatedDecoder&) = delete;
    GatedDecoder& operator=(const GatedDecoder&) = delete;

    // Decodes of `path` (by file name alone, when it has no '/') wait until release.
    void hold(const QString& path)
    {
        const std::lock_guard lock(m_s->mutex);
        m_s->held.insert(path);
    }
    void release(const QString& path)
    {
        {
            const std::lock_guard lock(m_s->mutex);
            m_s->held.remove(path);
        }
        m_s->changed.notify_all();
    }
    // From now on only whole-picture decodes wait; reduced and top-left ones pass.
    void holdWholeOnly()
    {
        const std::lock_guard lock(m_s->mutex);
        m_s->wholeOnly = true;
    }
    void releaseAll()
    {
        {
            const std::lock_guard lock(m_s->mutex);
            m_s->held.clear();
            m_s->open = true;
        }
        m_s->changed.notify_all();
    }
    // Decodes of `path` started so far (by file name alone, when it has no '/').
    int calls(const QString& path) const
    {
        const std::lock_guard lock(m_s->mutex);
        return m_s->calls.value(path);
    }
    // Whether a decode of `path` waits at the gate now.
    bool waiting(const QString& path) const
    {
        const std::lock_guard lock(m_s->mutex);
        return m_s->waiting.value(path) > 0;
    }
    // Decodes waiting at the gate now.
    int waitingCount() const
    {
        const std::lock_guard lock(m_s->mutex);
        return m_s->waitingNow;
    }

    PictureDecoder decoder(PictureDecoder real = decodePicture) const
    {
        return [s = m_s, real](const QString& path, const PictureRequest& request, DecodeBudget* budget) {
            const QString name = path.section(QLatin1Char('/'), -1);
            {
                std::unique_lock lock(s->mutex);
                ++s->calls[path];
                if (name != path)
                    ++s->calls[name];
                const bool passes = s->wholeOnly && request.kind != PictureRequest::Kind::Whole;
                const auto free = [&] {
                    return s->open || passes || (!s->held.contains(path) && !s->held.contains(name));
                };
                if (!free()) {
                    ++s->waiting[path];
                    if (name != path)
                        ++s->waiting[name];
                    ++s->waitingNow;
                    s->changed.wait(lock, free);
                    --s->waiting[path];
                    if (name != path)
                        --s->waiting[name];
                    --s->waitingNow;
                }
            }
            return real(path, request, budget);
        };
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable changed;
        QSet<QString> held;
        QHash<QString, int> waiting;
        int waitingNow = 0;
        QHash<QString, int> calls;
        bool open = false;  // set for good when the test ends
        bool wholeOnly = false;
    };
    std::shared_ptr<Shared> m_s;
};
