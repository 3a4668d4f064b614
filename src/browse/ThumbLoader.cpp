#include "browse/ThumbLoader.h"

#include <chrono>
#include <utility>

ThumbLoader::ThumbLoader(QString folder, QStringList names, QColor background,
                         std::function<bool(const QString&)> skip, int ahead, qint64 budgetBytes)
    : folder_(std::move(folder)), names_(std::move(names)), background_(background), skip_(std::move(skip)),
      ahead_(qMax(0, ahead)), budget_(budgetBytes)
{
}

ThumbLoader::~ThumbLoader()
{
    for (auto& p : pending_)
        p.second.wait();
}

void ThumbLoader::fill(int after)
{
    next_ = qMax(next_, after);
    while (int(pending_.size()) < ahead_ && next_ < names_.size()) {
        const int i = next_++;
        if (skip_ && skip_(names_[i]))
            continue;
        const QString path = folder_ + names_[i];
        const QColor bg = background_;
        DecodeBudget* budget = &budget_;
        pending_.emplace_back(i, std::async(std::launch::async, [path, bg, budget] {
            return renderThumbnail(path, bg, thumbmath::kThumbSize, budget);
        }));
    }
}

Result<ThumbPicture> ThumbLoader::take(int index, const std::function<bool()>& whileWaiting)
{
    // Drop work started for files before this one (never happens when asked in order).
    while (!pending_.empty() && pending_.front().first < index) {
        pending_.front().second.wait();
        pending_.pop_front();
    }
    // Not started ahead (the first call): start it now, so the wait below keeps the window alive.
    if (ahead_ > 0 && next_ <= index && (pending_.empty() || pending_.front().first != index))
        fill(index);
    if (!pending_.empty() && pending_.front().first == index) {
        auto& job = pending_.front().second;
        if (whileWaiting) {
            while (job.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                if (whileWaiting())
                    return VbError::fromNumber(vberr::kCancel);
        }
        auto result = job.get();
        pending_.pop_front();
        fill(index + 1);
        return result;
    }
    // No workers: do it here, then start the next ones.
    fill(index + 1);
    if (index < 0 || index >= names_.size())
        return VbError::fromNumber(vberr::kFileNotFound);
    return renderThumbnail(folder_ + names_[index], background_, thumbmath::kThumbSize, &budget_);
}
