#pragma once

#include "contracts/MediaPlayer.h"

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
class MediaPlayerView : public QWidget, public MediaPlayer {
    Q_OBJECT
public:
    explicit MediaPlayerView(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    // Opens the file; the player reports a file it cannot read through rejected().
    void setFileName(const QString& path) override;
    QString fileName() const override { return m_fileName; }
    void play() override;
    void stop() override;

    QMediaPlayer* player() const { return m_player; }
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

    QString m_fileName;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video = nullptr;
    QToolButton* m_playPause = nullptr;
    QSlider* m_seek = nullptr;
    QLabel* m_time = nullptr;
    QSlider* m_volume = nullptr;
};
