#include "browse/ThumbLoader.h"

#include <utility>

ThumbLoader::ThumbLoader(QString folder, QStringList names, QColor background,
                         std::function<bool(const QString&)> skip, int ahead)
    : folder_(std::move(folder)), names_(std::move(names)), background_(background), skip_(std::move(skip)),
      ahead_(qMax(0, ahead))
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
        pending_.emplace_back(i, std::async(std::launch::async, [path, bg] { return renderThumbnail(path, bg); }));
    }
}

Result<ThumbPicture> ThumbLoader::take(int index)
{
    // Drop work started for files before this one (never happens when asked in order).
    while (!pending_.empty() && pending_.front().first < index) {
        pending_.front().second.wait();
        pending_.pop_front();
    }
    if (!pending_.empty() && pending_.front().first == index) {
        auto result = pending_.front().second.get();
        pending_.pop_front();
        fill(index + 1);
        return result;
    }
    // Not started ahead (first call, or no workers): do it here, then start the next ones.
    fill(index + 1);
    if (index < 0 || index >= names_.size())
        return VbError::fromNumber(vberr::kFileNotFound);
    return renderThumbnail(folder_ + names_[index], background_);
}
