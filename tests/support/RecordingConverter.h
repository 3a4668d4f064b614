#pragma once
// A converter stand-in for the picture pool: does what the program's converter does, and records
// on which thread each picture was made ready and where its pixels ended up, so a test can tell
// that the window's thread neither converted nor copied what it shows.

#include "pictures/DrawReady.h"

#include <QList>
#include <QThread>

#include <memory>
#include <mutex>

class RecordingConverter {
public:
    struct Call {
        QThread* thread = nullptr;
        const uchar* bits = nullptr;  // the ready picture's pixels
    };

    PictureConverter converter() const
    {
        return [s = m_s](QImage& picture) {
            const Status done = drawready::layOnWhite(picture);
            const std::lock_guard lock(s->mutex);
            s->calls.append(Call{QThread::currentThread(), picture.constBits()});
            return done;
        };
    }
    QList<Call> calls() const
    {
        const std::lock_guard lock(m_s->mutex);
        return m_s->calls;
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        QList<Call> calls;
    };
    std::shared_ptr<Shared> m_s = std::make_shared<Shared>();
};
