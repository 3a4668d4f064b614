#pragma once

#include "slideshow/ShowState.h"

#include <QSize>
#include <QStringList>
#include <optional>

// What one tick of the show does, without the window: which picture to show and the label's text.
// Each entry is read on the first pass only; later passes reuse the kept picture. An entry that
// cannot be read is skipped within the same tick and never read again in this show.
class ShowPlayer {
public:
    // `keep` is the largest part of a picture the window can show (the screen's size): only that
    // top-left part is kept in memory (an invalid size keeps whole pictures).
    ShowPlayer(ShowState& state, QStringList entries, bool showPath, QSize keep);

    struct Frame {
        const QImage* picture = nullptr;  // null: keep what is shown
        std::optional<QString> label;     // empty optional: keep the label's text
    };
    Frame tick();

private:
    void advance();

    ShowState& m_state;
    QStringList m_entries;
    bool m_showPath;
    QSize m_keep;
};
