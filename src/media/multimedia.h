#pragma once

#include "media/PlayerModule.h"

#include <QWidget>

class MediaPlayer;
class QLabel;

// The sound and video window: one line pointing to the player's options, and the player, from
// the player's module. When that cannot be opened the window says so where the player would be,
// and MediaPlayer1 stays null.
class multimedia : public QWidget {
    Q_OBJECT
public:
    multimedia(QWidget* owner, const PlayerOpener& openPlayer);

    QLabel* Label1 = nullptr;
    MediaPlayer* MediaPlayer1 = nullptr;
    QLabel* lblPlayerMissing = nullptr;

    // Shows the window, or brings it forward when it is already shown.
    void showAndRaise();

private:
    bool m_placed = false;
};
