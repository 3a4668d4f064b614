#pragma once

#include <QImage>
#include <QString>
#include <vector>

// One playlist entry's picture as the show keeps it.
struct ShowSlot {
    enum class State { Empty, Loaded, Failed };
    State state = State::Empty;
    QImage picture;  // only the part the show window can ever display
};

// The show's values that outlive one show: the playlist's folder and count, and the pictures of
// the last show (kept until the next start empties them).
struct ShowState {
    QString showFolder;                  // folder of the last add, ending with '/'
    int showCount = 0;                   // entries added and not removed; where the next add writes
    std::vector<ShowSlot> showPictures;  // one slot per playlist entry
    int showIndex = 0;                   // next entry to show
    bool showLoaded = false;             // every entry has been read once
};
