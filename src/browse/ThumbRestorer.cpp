/*
 * Queues redraws of cells on the pool's thumbnail queue, at most one per index, with each ticket
 * held in m_pending. setWanted cancels those outside a range and clear cancels them all. A
 * finished job removes its own entry and emits restored only on success.
 */
#include "browse/ThumbRestorer.h"

#include "browse/ThumbRenderer.h"
#include "pictures/PicturePool.h"

ThumbRestorer::ThumbRestorer(PicturePool& pool, std::shared_ptr<const ThumbCache> cache, QObject* parent)
    : QObject(parent), m_pool(pool), m_cache(std::move(cache))
{
}

ThumbRestorer::~ThumbRestorer()
{
    clear();
}

void ThumbRestorer::request(int index, const QString& path, const QColor& background, ThumbKeep::Kept kept, qreal ratio)
{
    // A second request for a pending index is ignored, and the first request's arguments stand.
    if (m_pending.contains(index))
        return;
    // Everything the job needs is captured by value, because it runs on a pool thread.
    auto work = [path, background, ratio, kept = std::move(kept), cache = m_cache, decoder = m_pool.decoder(),
                 budget = &m_pool.budget()]() -> Result<ThumbPicture> {
        if (kept) {
            QImage image = kept.keep->read(kept.place);
            // A cache entry's bytes are drawn again at the current ratio. A whole kept cell is
            // returned as stored.
            if (!image.isNull() && kept.place.natural.isValid())
                return drawnThumbnail(image, kept.place.natural, background, thumbmath::kThumbSize, ratio);
            if (!image.isNull()) {
                // The kept cell is a whole surface; its width tells the ratio it was drawn at.
                image.setDevicePixelRatio(qreal(image.width()) / thumbmath::kThumbSize.width());
                return ThumbPicture{std::move(image), QSize(), std::nullopt, QByteArray()};
            }
        }
        // This is the fallback when nothing was kept or the keep could not be read back.
        return renderCachedThumbnail(path, background, cache.get(), thumbmath::kThumbSize, budget, decoder, ratio);
    };
    m_pending.insert(
        index, m_pool.run(this, PicturePool::Thumbnails, std::move(work), [this, index](Result<ThumbPicture> thumb) {
            // A failed result is dropped without a signal.
            m_pending.remove(index);
            if (thumb)
                emit restored(index, thumb->image);
        }));
}

void ThumbRestorer::setWanted(int first, int last)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->cancel();
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void ThumbRestorer::clear()
{
    for (const auto& ticket : std::as_const(m_pending))
        ticket->cancel();
    m_pending.clear();
}
