#pragma once

#include <QUrl>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// The embedded player: a video surface with the controls a user expects (play/pause, a seek
// bar with time, volume) and, on a right click, a menu of options (loop, mute, speed).
class MediaPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayerView(QWidget* parent = nullptr);

    // Opens the file; the player reports a file it cannot read through rejected().
    void setFileName(const QString& path);
    QString fileName() const { return fileName_; }
    void play();
    void stop();

    QMediaPlayer* player() const { return player_; }
    bool looping() const;
    void setLooping(bool on);
    bool muted() const;
    void setMuted(bool on);
    qreal speed() const;
    void setSpeed(qreal rate);

signals:
    void rejected(const QString& reason);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showPosition(qint64 position);
    void showPlaying();

    QString fileName_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoWidget* video_ = nullptr;
    QToolButton* playPause_ = nullptr;
    QSlider* seek_ = nullptr;
    QLabel* time_ = nullptr;
    QSlider* volume_ = nullptr;
};
