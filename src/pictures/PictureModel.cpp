/*
 * Keeps three documents: one loading in full (pending), one preview decoding with at most one more
 * look queued behind it, and the one shown. Every request takes a number from m_step. m_shownStep
 * records which request the shown picture belongs to, so a preview that lands late never covers a
 * newer picture. Documents reach land or landPreview through watch, which drops any document that
 * has been superseded or cancelled, and waits for the modal gate while it is closed.
 */
#include "pictures/PictureModel.h"

#include "pictures/ModalGate.h"
#include "pictures/PictureDocument.h"

#include <utility>

PictureModel::PictureModel(PicturePool& pool, int priority, ModalGate* gate, QObject* parent)
    : QObject(parent), m_pool(pool), m_priority(priority), m_gate(gate)
{
}

PictureModel::~PictureModel()
{
    // Stops decodes no one will take any more.
    if (m_pending)
        m_pending->cancel();
    dropPreviews();
}

QString PictureModel::pendingPath() const
{
    return m_pending ? m_pending->path() : QString();
}

std::shared_ptr<PictureDocument> PictureModel::load(const QString& path, const PictureRequest& request)
{
    PictureRequest asked = request;
    // The model's white background applies even when the request does not ask for it.
    asked.onWhite = asked.onWhite || m_onWhite;
    auto document = PictureDocument::load(m_pool, path, asked, m_priority);
    setPending(document);
    return document;
}

void PictureModel::adopt(std::shared_ptr<PictureDocument> document)
{
    if (!document)
        return;
    // Read ahead at a lower priority, it goes on at the view's.
    document->prioritize(m_priority);
    setPending(std::move(document));
}

void PictureModel::setPending(std::shared_ptr<PictureDocument> document)
{
    // Adopting the document that is already pending must not cancel it.
    if (m_pending && m_pending != document)
        m_pending->cancel();
    m_pending = std::move(document);
    m_pendingStep = ++m_step;
    emit loadingChanged(true);
    watch(m_pending);
}

void PictureModel::watch(const std::shared_ptr<PictureDocument>& document)
{
    std::weak_ptr<PictureDocument> weak = document;
    // Fixed when watched, so a document landing later is still treated as the preview it was.
    const bool preview = document == m_previewing;
    // A document done already (read ahead) lands now; one still decoding lands from the event
    // loop, outside its own announcement, so letting it go there is safe.
    if (!document->isLoading()) {
        preview ? landPreview(weak) : land(weak);
        return;
    }
    // A weak reference, so this callback does not keep a dropped document alive.
    document->whenDone(this, [this, weak, preview] {
        QMetaObject::invokeMethod(
            this, [this, weak, preview] { preview ? landPreview(weak) : land(weak); }, Qt::QueuedConnection);
    });
}

bool PictureModel::mustWait(std::function<void()> then)
{
    if (!m_gate || m_gate->isOpen())
        return false;
    // The retry runs land again from the start, so a document superseded while the gate was closed
    // is dropped.
    m_gate->whenOpen(this, std::move(then));
    return true;
}

void PictureModel::land(const std::weak_ptr<PictureDocument>& weak)
{
    const std::shared_ptr<PictureDocument> document = weak.lock();
    if (!document || document != m_pending || document->cancelled())
        return;  // dropped or superseded: it changes nothing any more
    if (mustWait([this, weak] { land(weak); }))
        return;
    // Cleared before the signals, so listeners already see nothing pending.
    std::shared_ptr<PictureDocument> done = std::exchange(m_pending, nullptr);
    emit loadingChanged(false);
    if (done->isShown())
        setShown(std::move(done), m_pendingStep, false);
    else
        emit failed(done);
}

void PictureModel::preview(const QString& path, const PictureRequest& request)
{
    // The step is taken at request time. For example, with previews 4, 5 and 6 asked while 4
    // decodes, 6 replaces 5 in m_nextLook and starts once 4 lands.
    const Look look{path, request, ++m_step};
    if (m_previewing)
        m_nextLook = look;
    else
        startPreview(look);
}

void PictureModel::startPreview(const Look& look)
{
    PictureRequest asked = look.request;
    asked.onWhite = asked.onWhite || m_onWhite;
    m_previewing = PictureDocument::load(m_pool, look.path, asked, m_priority);
    m_previewingStep = look.step;
    watch(m_previewing);
}

void PictureModel::landPreview(const std::weak_ptr<PictureDocument>& weak)
{
    const std::shared_ptr<PictureDocument> document = weak.lock();
    if (!document || document != m_previewing || document->cancelled())
        return;
    if (mustWait([this, weak] { landPreview(weak); }))
        return;
    // Cleared first, so a preview started from here is not taken for this one.
    m_previewing.reset();
    // Only over an older step: the whole picture of this step, or anything later, stays.
    if (document->isShown() && m_previewingStep > m_shownStep)
        setShown(document, m_previewingStep, true);
    // A queued look older than what is shown is dropped. For example, with step 7 shown, a look of
    // step 6 never starts.
    if (std::optional<Look> next = std::exchange(m_nextLook, std::nullopt); next && next->step > m_shownStep)
        startPreview(*next);
}

void PictureModel::dropPreviews()
{
    if (m_previewing)
        std::exchange(m_previewing, nullptr)->cancel();
    m_nextLook.reset();
}

void PictureModel::show(std::shared_ptr<PictureDocument> document)
{
    // Every load still running is superseded by a document the caller already has.
    cancel();
    setShown(std::move(document), ++m_step, false);
}

void PictureModel::setShown(std::shared_ptr<PictureDocument> document, quint64 step, bool preview)
{
    // The document left is let go of after every listener has let go of its picture, so the
    // last holder is the document, which frees its picture off this thread.
    std::shared_ptr<PictureDocument> left = std::exchange(m_shown, std::move(document));
    m_shownStep = step;
    // An empty view is never a preview.
    m_shownIsPreview = preview && m_shown;
    emit changed();
    left.reset();
}

void PictureModel::cancel()
{
    // Read before dropPreviews clears these members, so dropped() reports whether anything was
    // stopped.
    const bool any = m_pending || m_previewing || m_nextLook;
    dropPreviews();
    if (m_pending) {
        std::exchange(m_pending, nullptr)->cancel();
        emit loadingChanged(false);
    }
    if (any)
        emit dropped();
}

// Unlike cancel(), previews go on and dropped() is not emitted.
void PictureModel::dropLoad()
{
    if (!m_pending)
        return;
    std::exchange(m_pending, nullptr)->cancel();
    emit loadingChanged(false);
}

void PictureModel::clearShown()
{
    // A new step, so a preview of an older step that lands later does not bring a picture back.
    if (m_shown)
        setShown(nullptr, ++m_step, false);
}

void PictureModel::close()
{
    cancel();
    clearShown();
}
