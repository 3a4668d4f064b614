#pragma once

#include "pictures/PictureRequest.h"
#include "pictures/VbError.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>

class PicturePool;
class PoolTicket;

// One picture file as a view asks for it: decoded on the pool, announced here on the window's
// thread. The decoded picture is shared (QImage's own sharing), never copied. A superseded
// document (a newer request of the same view, or cancel()) stays Loading, announces nothing,
// its decode stops at its next check, and its late result is dropped with its memory. The
// picture a document lets go of is freed on one of its pool's workers.
class PictureDocument : public QObject {
    Q_OBJECT
public:
    // Shown: decoded and ready to show.
    enum class State { Loading, Shown, Failed };

    // Starts decoding `path` on `pool`.
    static std::shared_ptr<PictureDocument> load(PicturePool& pool, const QString& path,
                                                 const PictureRequest& request = PictureRequest::whole(),
                                                 int priority = 3);
    // A document of a picture already decoded (read ahead, or pasted with no file); with a
    // `pool`, the picture is freed on its workers when the document goes.
    static std::shared_ptr<PictureDocument> ready(const QString& path, LoadedPicture picture,
                                                  PicturePool* pool = nullptr);
    ~PictureDocument() override;

    const QString& path() const { return m_path; }
    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    bool isShown() const { return m_state == State::Shown; }
    // The natural size of the file's picture (valid once Shown).
    QSize naturalSize() const { return m_natural; }
    // The decoded picture (whole, reduced or a part, as requested); null until Shown.
    const QImage& picture() const { return m_picture; }
    // The picture as the screen shows it: its copy in the display's colours, made on the pool's
    // worker, or the picture itself on an sRGB display. For drawing only; what leaves the
    // program takes picture().
    const QImage& screenPicture() const { return m_screen.isNull() ? m_picture : m_screen; }
    // The reason, once Failed.
    const VbError& error() const { return m_error; }
    // Gives the decoded picture up (to free it elsewhere); the document keeps its state.
    QImage takePicture()
    {
        releaseScreen();
        return std::exchange(m_picture, QImage());
    }
    // Bytes the decoded picture holds.
    qint64 bytes() const { return m_picture.sizeInBytes(); }

    // Drops the load: nothing is announced any more, work not yet started never runs.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // The load goes on at `priority` (PicturePool::Priority): before the queued work below it
    // when it has not started, and ahead of it in the decode budget when it runs.
    void prioritize(int priority);
    // Runs `then` once the document is no longer Loading: now when it is already, later on
    // loaded or failed otherwise (never when it is superseded first). `context` bounds the call.
    void whenDone(QObject* context, std::function<void()> then);

signals:
    void loaded();
    void failed(const VbError& error);

private:
    PictureDocument(QString path, PicturePool* pool);
    void finish(Result<LoadedPicture> result);
    void releaseScreen();

    QString m_path;
    State m_state = State::Loading;
    QSize m_natural;
    QImage m_picture;
    QImage m_screen;
    VbError m_error;
    bool m_cancelled = false;
    std::shared_ptr<PoolTicket> m_ticket;
    // Where the picture is freed; the pool may go first at the program's end.
    QPointer<PicturePool> m_pool;
};
