/*
 * A document comes from one of two paths. load() queues a decode on the pool whose callback is
 * finish(), while ready() starts out Shown. finish() either moves a result in and emits loaded or
 * failed, or hands a late or superseded result back to the pool. The images are returned through
 * m_pool->release so that they are freed on its workers. Once the pool is gone, they are freed
 * wherever the document drops them.
 */
#include "pictures/PictureDocument.h"

#include "pictures/PicturePool.h"

#include <utility>

PictureDocument::PictureDocument(QString path, PicturePool* pool) : m_path(std::move(path)), m_pool(pool) {}

PictureDocument::~PictureDocument()
{
    // Cancelling the ticket stops a decode that has not started yet from running for a document
    // that no longer exists.
    if (m_ticket)
        m_ticket->cancel();
    releaseScreen();
    // m_pool is a QPointer and is null once the pool is gone. In that case the images are freed by
    // their own destructors.
    if (m_pool)
        m_pool->release(std::exchange(m_picture, QImage()));
}

void PictureDocument::releaseScreen()
{
    if (m_pool)
        m_pool->release(std::exchange(m_screen, QImage()));
    m_screen = QImage();
}

std::shared_ptr<PictureDocument> PictureDocument::load(PicturePool& pool, const QString& path,
                                                       const PictureRequest& request, int priority)
{
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<PictureDocument> document(new PictureDocument(path, &pool));
    PictureDocument* raw = document.get();
    // The callback holds a raw pointer, not a shared one, so queued work does not extend the
    // document's life.
    raw->m_ticket = pool.decode(raw, priority, path, request,
                                [raw](Result<LoadedPicture> result) { raw->finish(std::move(result)); });
    return document;
}

std::shared_ptr<PictureDocument> PictureDocument::ready(const QString& path, LoadedPicture picture, PicturePool* pool)
{
    std::shared_ptr<PictureDocument> document(new PictureDocument(path, pool));
    document->m_picture = std::move(picture.picture);
    document->m_screen = std::move(picture.screen);
    // When the result carries no natural size, the picture's own size stands in for it.
    document->m_natural = picture.natural.isValid() ? picture.natural : document->m_picture.size();
    document->m_state = State::Shown;
    return document;
}

void PictureDocument::cancel()
{
    m_cancelled = true;
    if (m_ticket)
        m_ticket->cancel();
}

void PictureDocument::prioritize(int priority)
{
    if (m_ticket && m_pool && isLoading())
        m_pool->prioritize(*m_ticket, priority);
}

void PictureDocument::finish(Result<LoadedPicture> result)
{
    // A cancelled document stays Loading, so it emits nothing and whenDone waiters never run. A
    // second result also lands here and is dropped.
    if (m_cancelled || m_state != State::Loading) {
        if (result && m_pool) {
            m_pool->release(std::move(result->screen));
            m_pool->release(std::move(result->picture));
        }
        return;
    }
    // With the ticket gone, prioritize() and the destructor no longer reach the finished work.
    m_ticket.reset();
    if (!result) {
        m_state = State::Failed;
        m_error = result.error();
        emit failed(m_error);
        return;
    }
    m_picture = std::move(result->picture);
    m_screen = std::move(result->screen);
    m_natural = result->natural.isValid() ? result->natural : m_picture.size();
    m_state = State::Shown;
    emit loaded();
}

void PictureDocument::whenDone(QObject* context, std::function<void()> then)
{
    if (m_state != State::Loading) {
        then();
        return;
    }
    // Whichever comes first disconnects both, so `then` runs once.
    auto connections = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    // Both connections share one pair of handles, so the first signal cuts both and `then` runs
    // once.
    auto once = [connections, then = std::move(then)] {
        QObject::disconnect(connections->first);
        QObject::disconnect(connections->second);
        then();
    };
    // `context` is the receiver, so destroying it breaks the connections before they can fire.
    connections->first = connect(this, &PictureDocument::loaded, context, once);
    connections->second = connect(this, &PictureDocument::failed, context, once);
}
