#include "pictures/ReadAhead.h"

#include "pictures/PicturePool.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

ReadAhead::ReadAhead(PicturePool& pool, qint64 budgetBytes) : m_pool(pool), m_budget(budgetBytes) {}

ReadAhead::~ReadAhead()
{
    // The pool may be gone already (the window's panels go after it): cancel, nothing more.
    for (Entry& e : m_entries)
        e.document->cancel();
}

ReadAhead::Entry ReadAhead::entryFor(std::shared_ptr<PictureDocument> document)
{
    const QFileInfo info(document->path());
    return Entry{std::move(document), info.lastModified(), info.exists() ? info.size() : -1};
}

bool ReadAhead::unchanged(const Entry& entry) const
{
    const QFileInfo info(entry.document->path());
    return info.exists() && info.size() == entry.size && info.lastModified() == entry.modified;
}

void ReadAhead::keep(const QStringList& wanted)
{
    const QStringList paths = wanted.mid(0, kMostKept);
    QList<Entry> kept;
    for (const QString& path : paths) {
        auto same = [&](const Entry& e) { return e.document && e.document->path() == path; };
        auto it = std::find_if(m_entries.begin(), m_entries.end(), same);
        if (it != m_entries.end() && it->document->state() != PictureDocument::State::Failed) {
            kept.append(*it);
            m_entries.erase(it);
        } else if (same(m_offered)) {
            kept.append(std::exchange(m_offered, Entry()));
        } else {
            PictureRequest request = PictureRequest::whole();
            // Each neighbour gets its half of the share; a bigger picture is not read ahead.
            request.byteLimit = qMax<qint64>(1, m_budget / kMostKept);
            // The Normal view takes it as it is: laid on white like its own loads.
            request.onWhite = true;
            kept.append(entryFor(PictureDocument::load(m_pool, path, request, PicturePool::Background)));
        }
    }
    // The picture the view left, when the walk does not want it back, is freed off this thread.
    if (m_offered.document)
        m_pool.release(m_offered.document->takePicture());
    m_offered = Entry();
    for (Entry& dropped : m_entries) {
        dropped.document->cancel();
        m_pool.release(dropped.document->takePicture());
    }
    m_entries = kept;
}

void ReadAhead::offer(const std::shared_ptr<PictureDocument>& document)
{
    if (!document || !document->isShown() || document->path().isEmpty() || document->bytes() > m_budget / kMostKept) {
        m_offered = Entry();
        return;
    }
    m_offered = entryFor(document);
}

std::shared_ptr<PictureDocument> ReadAhead::take(const QString& path)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].document->path() != path)
            continue;
        Entry entry = m_entries.takeAt(i);
        if (entry.document->state() == PictureDocument::State::Failed || !unchanged(entry)) {
            entry.document->cancel();
            return nullptr;
        }
        return entry.document;
    }
    return nullptr;
}

void ReadAhead::clear()
{
    for (Entry& e : m_entries) {
        e.document->cancel();
        m_pool.release(e.document->takePicture());
    }
    m_entries.clear();
    m_offered = Entry();
}

QStringList ReadAhead::paths() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.document->path();
    return out;
}
