/*
 * Runs thumbnail decodes on async worker threads a window ahead of the caller. fill starts up to
 * m_ahead jobs from m_next onward, passing over names the skip predicate rejects, and take hands
 * back one index's result, drops jobs for earlier indices and tops the window up again. Since
 * m_next only grows, m_pending stays ordered by index. With ahead at 0 nothing runs in the
 * background and take decodes on the caller's thread.
 */
#include "browse/ThumbLoader.h"

#include <chrono>
#include <utility>

ThumbLoader::ThumbLoader(QString folder, QStringList names, QColor background,
                         std::function<bool(const QString&)> skip, int ahead, qint64 budgetBytes, std::shared_ptr<const ThumbCache> cache)
    : m_folder(std::move(folder)), m_names(std::move(names)), m_background(background), m_skip(std::move(skip)),
      m_ahead(qMax(0, ahead)), m_cache(std::move(cache)), m_budget(budgetBytes)
{
}

ThumbLoader::~ThumbLoader()
{
    // Each pending decode uses m_budget through a raw pointer, so all of them are finished before
    // any member goes.
    for (auto& p : m_pending)
        p.second.wait();
}

void ThumbLoader::fill(int after)
{
    // qMax keeps a call with an earlier index from starting again files already started or passed
    // over.
    m_next = qMax(m_next, after);
    while (int(m_pending.size()) < m_ahead && m_next < m_names.size()) {
        const int i = m_next++;
        // A skipped name uses up its index but no slot, so the loop goes on to fill the window.
        if (m_skip && m_skip(m_names[i]))
            continue;
        const QString path = m_folder + m_names[i];
        const QColor bg = m_background;
        // The worker gets a pointer to the budget and its own share of the cache, so the cache
        // stays alive while it runs.
        DecodeBudget* budget = &m_budget;
        const std::shared_ptr<const ThumbCache> cache = m_cache;
        m_pending.emplace_back(i, std::async(std::launch::async, [path, bg, cache, budget] {
            return renderCachedThumbnail(path, bg, cache.get(), thumbmath::kThumbSize, budget);
        }));
    }
}

Result<ThumbPicture> ThumbLoader::take(int index, const std::function<bool()>& whileWaiting)
{
    // Drop work started for files before this one (never happens when asked in order).
    while (!m_pending.empty() && m_pending.front().first < index) {
        m_pending.front().second.wait();
        m_pending.pop_front();
    }
    // Not started ahead (the first call): start it now, so the wait below keeps the window alive.
    if (m_ahead > 0 && m_next <= index && (m_pending.empty() || m_pending.front().first != index))
        fill(index);
    if (!m_pending.empty() && m_pending.front().first == index) {
        auto& job = m_pending.front().second;
        if (whileWaiting) {
            // Polls every 20 ms. On cancel the job stays at the front, so a later take of the same
            // index picks it up.
            while (job.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                if (whileWaiting())
                    return VbError::fromNumber(vberr::kCancel);
        }
        auto result = job.get();
        m_pending.pop_front();
        // The popped job frees a slot. m_next is already past index, so the next unstarted file is
        // the one that begins.
        fill(index + 1);
        return result;
    }
    // No workers: do it here, then start the next ones.
    fill(index + 1);
    if (index < 0 || index >= m_names.size())
        return VbError::fromNumber(vberr::kFileNotFound);
    return renderCachedThumbnail(m_folder + m_names[index], m_background, m_cache.get(), thumbmath::kThumbSize,
                                 &m_budget);
}
