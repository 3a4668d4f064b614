#pragma once

#include "pictures/PictureDocument.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>

class PicturePool;

// The pictures a view will likely want next (a walk's neighbours), decoded in the background
// and kept, at most two, within a share of the decode budget. A file changed since it was read
// (time or size) is not handed out.
class ReadAhead {
public:
    static constexpr int kMostKept = 2;

    // `budgetBytes`: what the kept pictures may hold together.
    ReadAhead(PicturePool& pool, qint64 budgetBytes);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The pictures wanted next (the first kMostKept of them): what is missing starts, what is
    // not named any more is dropped.
    void keep(const QStringList& paths);
    // A picture the view showed and is leaving: kept, without decoding it again, when the next
    // keep() names it.
    void offer(const std::shared_ptr<PictureDocument>& document);
    // The document of `path` (decoded, or still decoding) when there is one; it leaves here.
    std::shared_ptr<PictureDocument> take(const QString& path);
    // Drops everything.
    void clear();
    // Paths kept or being read, for tests.
    QStringList paths() const;

private:
    struct Entry {
        std::shared_ptr<PictureDocument> document;
        QDateTime modified;
        qint64 size = -1;
    };
    static Entry entryFor(std::shared_ptr<PictureDocument> document);
    bool unchanged(const Entry& entry) const;

    PicturePool& m_pool;
    qint64 m_budget;
    QList<Entry> m_entries;
    Entry m_offered;
};
