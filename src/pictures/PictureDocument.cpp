#include "pictures/PictureDocument.h"

#include "pictures/PicturePool.h"

#include <QPointer>

PictureDocument::PictureDocument(QString path) : m_path(std::move(path)) {}

PictureDocument::~PictureDocument()
{
    if (m_ticket)
        m_ticket->cancel();
}

std::shared_ptr<PictureDocument> PictureDocument::load(PicturePool& pool, const QString& path,
                                                       const PictureRequest& request, int priority)
{
    std::shared_ptr<PictureDocument> document(new PictureDocument(path));
    PictureDocument* raw = document.get();
    raw->m_ticket = pool.decode(raw, priority, path, request,
                                [raw](Result<LoadedPicture> result) { raw->finish(std::move(result)); });
    return document;
}

std::shared_ptr<PictureDocument> PictureDocument::ready(const QString& path, LoadedPicture picture)
{
    std::shared_ptr<PictureDocument> document(new PictureDocument(path));
    document->m_picture = std::move(picture.picture);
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

void PictureDocument::finish(Result<LoadedPicture> result)
{
    if (m_cancelled || m_state != State::Loading)
        return;
    m_ticket.reset();
    if (!result) {
        m_state = State::Failed;
        m_error = result.error();
        emit failed(m_error);
        return;
    }
    m_picture = std::move(result->picture);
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
    auto once = [connections, then = std::move(then)] {
        QObject::disconnect(connections->first);
        QObject::disconnect(connections->second);
        then();
    };
    connections->first = connect(this, &PictureDocument::loaded, context, once);
    connections->second = connect(this, &PictureDocument::failed, context, once);
}
