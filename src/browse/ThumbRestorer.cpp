#include "browse/ThumbRestorer.h"

#include "browse/ThumbRenderer.h"
#include "pictures/DecodeBudget.h"
#include "pictures/Pictures.h"

ThumbRestorer::ThumbRestorer(std::shared_ptr<const ThumbCache> cache, QObject* parent)
    : QObject(parent), m_cache(std::move(cache)), m_shared(std::make_shared<Shared>()),
      m_budget(std::make_shared<DecodeBudget>(pictures::kDecodeLimitBytes))
{
    // Entries are small reads; two threads keep up with scrolling and leave the build its cores.
    m_pool.setMaxThreadCount(2);
}

ThumbRestorer::~ThumbRestorer()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbRestorer::request(int index, const QString& path, const QColor& background)
{
    if (m_pending.contains(index))
        return;
    m_pending.insert(index);
    const quint64 generation = m_shared->generation;
    m_pool.start([this, shared = m_shared, cache = m_cache, budget = m_budget, index, path, background, generation] {
        QImage picture;
        if (shared->generation == generation && index >= shared->first && index <= shared->last) {
            if (auto thumb = renderCachedThumbnail(path, background, cache.get(), thumbmath::kThumbSize, budget.get()))
                picture = thumb->image;
        }
        // The pool is waited for before this object goes, so it is still there to receive.
        QMetaObject::invokeMethod(this, [this, index, generation, picture] { finished(index, generation, picture); },
                                  Qt::QueuedConnection);
    });
}

void ThumbRestorer::setWanted(int first, int last)
{
    m_shared->first = first;
    m_shared->last = last;
}

void ThumbRestorer::clear()
{
    ++m_shared->generation;
    m_pending.clear();
    m_pool.clear();
}

void ThumbRestorer::finished(int index, quint64 generation, const QImage& picture)
{
    if (generation != m_shared->generation)
        return;
    m_pending.remove(index);
    if (!picture.isNull())
        emit restored(index, picture);
}
