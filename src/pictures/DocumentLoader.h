#pragma once

#include "pictures/PictureDocument.h"

#include <memory>

class PicturePool;

// One view's requests: each new one supersedes the one before, so only the newest can ever be
// announced. The view keeps what it shows; this keeps what it waits for.
class DocumentLoader {
public:
    explicit DocumentLoader(PicturePool& pool, int priority = 3) : m_pool(pool), m_priority(priority) {}
    ~DocumentLoader() { cancel(); }
    DocumentLoader(const DocumentLoader&) = delete;
    DocumentLoader& operator=(const DocumentLoader&) = delete;

    // Starts loading `path`; the request before is dropped.
    std::shared_ptr<PictureDocument> load(const QString& path, const PictureRequest& request = PictureRequest::whole());
    // Takes `document` (already loading or decoded elsewhere) as the newest request, at this
    // view's priority.
    std::shared_ptr<PictureDocument> adopt(std::shared_ptr<PictureDocument> document);
    // Drops the request under way, if any.
    void cancel();
    // The request under way: null once it is done or dropped.
    std::shared_ptr<PictureDocument> pending() const;
    bool loading() const { return pending() != nullptr; }
    PicturePool& pool() { return m_pool; }

private:
    PicturePool& m_pool;
    int m_priority;
    std::shared_ptr<PictureDocument> m_current;
};
