#include "slideshow/ShowPlayer.h"

#include "pictures/Pictures.h"

ShowPlayer::ShowPlayer(ShowState& state, QStringList entries, bool showPath, QSize keep)
    : m_state(state), m_entries(std::move(entries)), m_showPath(showPath), m_keep(keep)
{
    if (m_state.showPictures.size() != size_t(m_entries.size()))
        m_state.showPictures.resize(size_t(m_entries.size()));
    if (m_state.showIndex < 0 || m_state.showIndex >= m_entries.size())
        m_state.showIndex = 0;
}

void ShowPlayer::advance()
{
    if (++m_state.showIndex >= m_entries.size()) {
        m_state.showIndex = 0;
        m_state.showLoaded = true;
    }
}

ShowPlayer::Frame ShowPlayer::tick()
{
    Frame frame;
    // At most one round: a playlist of unreadable entries never stalls a tick.
    for (qsizetype tried = 0; tried < m_entries.size(); ++tried) {
        const int index = m_state.showIndex;
        ShowSlot& slot = m_state.showPictures[size_t(index)];
        const QString& path = m_entries[index];
        if (!m_state.showLoaded && slot.state == ShowSlot::State::Empty) {
            // Decoding only the part kept spares holding a whole picture while it is cut.
            if (auto picture = LoadPictureTopLeft(path, m_keep)) {
                slot.picture = std::move(*picture);
                slot.state = ShowSlot::State::Loaded;
            } else {
                slot.state = ShowSlot::State::Failed;
            }
        }
        advance();
        // The label belongs to the picture shown: a skipped entry never names itself over it.
        if (slot.state != ShowSlot::State::Loaded)
            continue;
        frame.picture = &slot.picture;
        frame.label = m_showPath ? path : QString();
        return frame;
    }
    // Nothing could be shown: the window keeps its picture and text (the loading text at first).
    return Frame{};
}
