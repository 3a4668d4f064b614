#pragma once

#include "browse/ThumbRenderer.h"
#include "pictures/DecodeBudget.h"

#include <QColor>
#include <QStringList>
#include <deque>
#include <future>
#include <memory>

class ThumbCache;

// Decodes the thumbnails of a list of files in order, a few files ahead of the one asked for,
// on worker threads. What the caller sees does not change: take(i) returns file i's result, and
// a file that is never asked for is never shown (its speculative work is dropped).
class ThumbLoader {
public:
    // `skip(name)` tells files never to load. `ahead` is how many files may be started at once;
    // `budgetBytes` bounds the memory their decodes hold together. With a `cache`, thumbnails
    // go through the shared thumbnail cache.
    ThumbLoader(QString folder, QStringList names, QColor background, std::function<bool(const QString&)> skip,
                int ahead, qint64 budgetBytes, std::shared_ptr<const ThumbCache> cache = nullptr);
    ~ThumbLoader();
    ThumbLoader(const ThumbLoader&) = delete;
    ThumbLoader& operator=(const ThumbLoader&) = delete;

    // The result for names[index]; indices must be asked for in increasing order. While a decode
    // on another thread runs, `whileWaiting` is called now and then (to let the window answer);
    // when it returns true the wait ends with error 32755.
    Result<ThumbPicture> take(int index, const std::function<bool()>& whileWaiting = {});
    // The most decode memory reserved at once so far.
    qint64 peakDecodeBytes() const { return m_budget.peak(); }

private:
    void fill(int after);

    QString m_folder;
    QStringList m_names;
    QColor m_background;
    std::function<bool(const QString&)> m_skip;
    int m_ahead;
    std::shared_ptr<const ThumbCache> m_cache;  // shared with decodes that may outlive the loader
    int m_next = 0;  // first index not yet started
    DecodeBudget m_budget;  // outlives m_pending, whose futures wait for their decodes
    std::deque<std::pair<int, std::future<Result<ThumbPicture>>>> m_pending;
};
