#pragma once

#include "pictures/PictureRequest.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ModalGate;
class PictureDocument;
class PicturePool;

// One picture view's picture: the document it shows and the one it waits for, and nothing else
// holds either. Whatever draws or describes the view's picture listens to changed(); a command
// takes shown() when it is given and keeps that document for as long as it needs it.
//
// A load lands (changed, or failed) only while it is still the newest one and no modal window of
// ours is open; one that lands under such a window waits until it closes. A dropped load
// (cancel, close, a newer load) never changes anything afterwards.
//
// A quick look (preview) is a small decode of part of a file that is shown when it comes unless
// something of a later step is shown already; a later load does not drop it, so a walk that
// moves on faster than whole pictures decode still shows a picture at every look.
class PictureModel : public QObject {
    Q_OBJECT
public:
    // Loads run at `priority` (PicturePool::Priority) and land only while `gate` is open (null:
    // whenever they are done).
    PictureModel(PicturePool& pool, int priority, ModalGate* gate = nullptr, QObject* parent = nullptr);
    ~PictureModel() override;

    PicturePool& pool() { return m_pool; }
    void setGate(ModalGate* gate) { m_gate = gate; }
    // The view draws on white: its loads and quick looks come laid on white, ready to draw.
    void setOnWhite(bool onWhite) { m_onWhite = onWhite; }
    // The document shown; null when none.
    const std::shared_ptr<PictureDocument>& shown() const { return m_shown; }
    // The shown document is a quick look, not the whole picture.
    bool shownIsPreview() const { return m_shownIsPreview; }
    bool loading() const { return m_pending != nullptr; }
    QString pendingPath() const;

    // Starts loading `path`; the load under way before is dropped.
    std::shared_ptr<PictureDocument> load(const QString& path, const PictureRequest& request = PictureRequest::whole());
    // Takes `document`, decoding or decoded elsewhere (read ahead), as the load under way; one
    // decoded already lands before this returns (when no modal window is open).
    void adopt(std::shared_ptr<PictureDocument> document);
    // A quick look at `path`, decoded as `request` asks. One decodes at a time: asked meanwhile,
    // the newest one asked starts when it ends.
    void preview(const QString& path, const PictureRequest& request);
    // Shows `document` (decoded) at once and drops the load under way: a pasted picture.
    void show(std::shared_ptr<PictureDocument> document);
    // Drops the load under way and the quick looks.
    void cancel();
    // Drops the load under way only, as a newer load would.
    void dropLoad();
    // No shown document; the load under way goes on.
    void clearShown();
    // Drops the load under way and the shown document.
    void close();

signals:
    // shown() is another document (or none).
    void changed();
    // The load under way has ended (landed, failed or dropped) or a new one has started.
    void loadingChanged(bool loading);
    // The load under way could not be decoded; it is no longer under way, shown() is unchanged.
    void failed(const std::shared_ptr<PictureDocument>& document);
    // The load or quick look under way was dropped before it landed (by the model's owner or by
    // another view).
    void dropped();

private:
    struct Look {
        QString path;
        PictureRequest request;
        quint64 step = 0;
    };
    void setPending(std::shared_ptr<PictureDocument> document);
    // Calls land(document) once it is done, from the event loop.
    void watch(const std::shared_ptr<PictureDocument>& document);
    void land(const std::weak_ptr<PictureDocument>& document);
    void landPreview(const std::weak_ptr<PictureDocument>& document);
    void startPreview(const Look& look);
    void dropPreviews();
    void setShown(std::shared_ptr<PictureDocument> document, quint64 step, bool preview);
    // Runs `then` once no modal window of ours is open.
    bool mustWait(std::function<void()> then);

    PicturePool& m_pool;
    const int m_priority;
    ModalGate* m_gate;
    bool m_onWhite = false;
    std::shared_ptr<PictureDocument> m_shown;
    bool m_shownIsPreview = false;
    std::shared_ptr<PictureDocument> m_pending;
    // Each load and each quick look is a step; a look lands only over an older step.
    quint64 m_step = 0;
    quint64 m_shownStep = 0;
    quint64 m_pendingStep = 0;
    std::shared_ptr<PictureDocument> m_previewing;
    quint64 m_previewingStep = 0;
    std::optional<Look> m_nextLook;
};
