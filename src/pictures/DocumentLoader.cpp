/*
 * Keeps one shared document as the request under way. load and adopt replace it, cancel stops it
 * only while it still loads, and pending returns it only while it loads and has not been
 * cancelled.
 */
#include "pictures/DocumentLoader.h"

std::shared_ptr<PictureDocument> DocumentLoader::load(const QString& path, const PictureRequest& request)
{
    cancel();
    m_current = PictureDocument::load(m_pool, path, request, m_priority);
    return m_current;
}

std::shared_ptr<PictureDocument> DocumentLoader::adopt(std::shared_ptr<PictureDocument> document)
{
    // Adopting the document already held keeps it running instead of cancelling it.
    if (document != m_current)
        cancel();
    m_current = std::move(document);
    // A picture read ahead in the background is now what this view waits for.
    if (m_current && m_current->isLoading())
        m_current->prioritize(m_priority);
    return m_current;
}

void DocumentLoader::cancel()
{
    if (m_current && m_current->isLoading())
        m_current->cancel();
    m_current.reset();
}

std::shared_ptr<PictureDocument> DocumentLoader::pending() const
{
    return m_current && m_current->isLoading() && !m_current->cancelled() ? m_current : nullptr;
}
