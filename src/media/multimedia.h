#pragma once

#include <QWidget>

class QLabel;
class MediaPlayerView;

// The sound and video window: one line pointing to the player's options, and the player.
class multimedia : public QWidget {
    Q_OBJECT
public:
    explicit multimedia(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    MediaPlayerView* MediaPlayer1 = nullptr;

    // Shows the window, or brings it forward when it is already shown.
    void showAndRaise();

private:
    bool m_placed = false;
};
