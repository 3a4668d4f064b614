#include "metafile/PaintThread.h"

#include <QThread>
#include <QThreadPool>

#include <climits>
#include <latch>
#include <mutex>

namespace metafile {

void runOnPaintThread(const std::function<void()>& play)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        play();
        return;
    }
    // Each play adds a thread to the pool for as long as it runs; the count is changed under one
    // lock, as plays on several workers come and go.
    static std::mutex countLock;
    const auto addThreads = [pool](int more) {
        const std::lock_guard lock(countLock);
        pool->setMaxThreadCount(pool->maxThreadCount() + more);
    };
    std::latch done(1);
    // Queued ahead of everything when every thread is busy; the thread added takes it.
    pool->start(
        [&play, &done] {
            play();
            done.count_down();
        },
        INT_MAX);
    addThreads(1);
    done.wait();
    addThreads(-1);
}

}  // namespace metafile
