#include "slideshow/ShowPlayer.h"

#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"

ShowPlayer::ShowPlayer(ShowState& state, QStringList entries, bool showPath, QSize keep, PicturePool& pool,
                       QObject* parent)
    : QObject(parent), m_state(state), m_entries(std::move(entries)), m_showPath(showPath), m_keep(keep), m_pool(pool)
{
    if (m_state.showPictures.size() != size_t(m_entries.size()))
        m_state.showPictures.resize(size_t(m_entries.size()));
    if (m_state.showIndex < 0 || m_state.showIndex >= m_entries.size())
        m_state.showIndex = 0;
}

ShowPlayer::~ShowPlayer()
{
    stop();
}

void ShowPlayer::start()
{
    readAhead();
}

bool ShowPlayer::tick()
{
    if (m_stopped)
        return false;
    m_due = true;
    return showDue();
}

void ShowPlayer::stop()
{
    m_stopped = true;
    m_due = false;
    if (m_reading)
        m_reading->cancel();
    m_reading.reset();
}

void ShowPlayer::advance()
{
    if (++m_state.showIndex >= m_entries.size()) {
        m_state.showIndex = 0;
        m_state.showLoaded = true;
    }
}

int ShowPlayer::entryToRead() const
{
    if (m_state.showLoaded)
        return -1;
    for (int i = m_state.showIndex; i < m_entries.size(); ++i) {
        switch (m_state.showPictures[size_t(i)].state) {
        case ShowSlot::State::Empty: return i;
        case ShowSlot::State::Loaded: return -1;
        case ShowSlot::State::Failed: break;
        }
    }
    return -1;
}

void ShowPlayer::readAhead()
{
    if (m_stopped || m_reading)
        return;
    if (const int index = entryToRead(); index >= 0)
        read(index);
}

void ShowPlayer::read(int index)
{
    // Decoding only the part kept spares holding a whole picture while it is cut.
    m_reading = PictureDocument::load(m_pool, m_entries[index], PictureRequest::topLeft(m_keep), PicturePool::Shown);
    PictureDocument* document = m_reading.get();
    document->whenDone(this, [this, index, document] {
        ShowSlot& slot = m_state.showPictures[size_t(index)];
        if (document->isShown()) {
            slot.picture = document->screenPicture();
            slot.state = ShowSlot::State::Loaded;
        } else {
            slot.state = ShowSlot::State::Failed;
        }
        // Kept until the next read ends: the document is still announcing this one.
        m_read = std::move(m_reading);
        if (m_due)
            showDue();  // false only when no entry can be shown: nothing more to do here
        readAhead();
    });
}

bool ShowPlayer::showDue()
{
    // At most one round: a playlist of unreadable entries never stalls.
    for (qsizetype tried = 0; tried < m_entries.size(); ++tried) {
        const int index = m_state.showIndex;
        const ShowSlot& slot = m_state.showPictures[size_t(index)];
        if (!m_state.showLoaded && slot.state == ShowSlot::State::Empty) {
            readAhead();  // shown as soon as it is read
            return true;
        }
        advance();
        // The label belongs to the picture shown: a skipped entry never names itself over it.
        if (slot.state != ShowSlot::State::Loaded)
            continue;
        m_due = false;
        emit frame(slot.picture, m_showPath ? m_entries[index] : QString());
        // The next picture is read while this one is on screen.
        readAhead();
        return true;
    }
    // Nothing could be shown: the window keeps its picture and text (the loading text at first).
    m_due = false;
    return false;
}
