/*
 * Builds a media player widget around a QMediaPlayer that sends sound to a QAudioOutput and
 * pictures to a QVideoWidget, with a bar below for play/pause, seeking, elapsed time and volume.
 * User input flows from the button and sliders into the player. The player's signals flow back
 * into showPosition and showPlaying, which update the seek bar, the time label and the button
 * icon. Playback errors leave the widget only as rejected(reason). A fresh right-click menu is
 * built on each request: it reads the current loop, mute and speed state and wires each entry to
 * the matching setter.
 */
#include "media/player/MediaPlayerView.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMediaPlayer>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

// Formats milliseconds as minutes:seconds, with seconds zero-padded and minutes never rolled into
// hours; for example 125000 ms gives s = 125 and "2:05".
QString clock(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

MediaPlayerView::MediaPlayerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MediaPlayer1"));
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("video"));
    // With no menu of its own, the video defers right clicks to this view, so contextMenuEvent
    // also serves the picture area.
    m_video->setContextMenuPolicy(Qt::NoContextMenu);
    // An auto-filled black window colour shows black before the first frame arrives, instead of
    // the surrounding widget colour.
    QPalette dark = m_video->palette();
    dark.setColor(QPalette::Window, Qt::black);
    m_video->setPalette(dark);
    m_video->setAutoFillBackground(true);
    m_player->setVideoOutput(m_video);

    m_playPause = new QToolButton(this);
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_playPause->setAccessibleName(QStringLiteral("Reproducir o pausar"));
    m_seek = new QSlider(Qt::Horizontal, this);
    m_seek->setObjectName(QStringLiteral("seek"));
    m_seek->setAccessibleName(QStringLiteral("Posición"));
    m_time = new QLabel(QStringLiteral("0:00 / 0:00"), this);
    m_time->setObjectName(QStringLiteral("time"));
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setAccessibleName(QStringLiteral("Volumen"));
    m_volume->setRange(0, 100);
    m_volume->setValue(80);
    m_volume->setFixedWidth(60);
    // The slider's value is set before the valueChanged connection below exists, so the audio
    // output must be given the matching 0.8 directly.
    m_audio->setVolume(0.8f);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(2, 2, 2, 2);
    controls->addWidget(m_playPause);
    controls->addWidget(m_seek, 1);
    controls->addWidget(m_time);
    controls->addWidget(m_volume);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_video, 1);
    column->addLayout(controls);

    // Only PlayingState pauses; both paused and stopped states start playback.
    connect(m_playPause, &QToolButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    // sliderMoved fires only while the user drags, not on setValue, so position updates written by
    // showPosition never seek back into the player.
    connect(m_seek, &QSlider::sliderMoved, m_player, &QMediaPlayer::setPosition);
    // Maps 0..100 linearly onto 0.0..1.0; for example 80 gives 0.8.
    connect(m_volume, &QSlider::valueChanged, this, [this](int v) { m_audio->setVolume(float(v) / 100.0f); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        // The range is in milliseconds, and the label is refreshed because its duration half has
        // changed.
        m_seek->setRange(0, int(d));
        showPosition(m_player->position());
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlayerView::showPosition);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerView::showPlaying);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) { emit rejected(reason); });
    // Sets the initial play icon and tooltip before any state change arrives.
    showPlaying();
}

void MediaPlayerView::setFileName(const QString& path)
{
    m_fileName = path;
    m_player->setSource(QUrl::fromLocalFile(path));
}

void MediaPlayerView::play()
{
    m_player->play();
}

void MediaPlayerView::stop()
{
    m_player->stop();
}

bool MediaPlayerView::looping() const
{
    return m_player->loops() == QMediaPlayer::Infinite;
}

void MediaPlayerView::setLooping(bool on)
{
    m_player->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

bool MediaPlayerView::muted() const
{
    return m_audio->isMuted();
}

void MediaPlayerView::setMuted(bool on)
{
    m_audio->setMuted(on);
}

qreal MediaPlayerView::speed() const
{
    return m_player->playbackRate();
}

void MediaPlayerView::setSpeed(qreal rate)
{
    m_player->setPlaybackRate(rate);
}

void MediaPlayerView::showPosition(qint64 position)
{
    // While the user holds the thumb, player updates do not move it, so the drag is not pulled
    // back. The label still follows playback.
    if (!m_seek->isSliderDown())
        m_seek->setValue(int(position));
    // For example, position 65000 with duration 200000 shows "1:05 / 3:20".
    m_time->setText(clock(position) + QStringLiteral(" / ") + clock(m_player->duration()));
}

void MediaPlayerView::showPlaying()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playPause->setToolTip(playing ? QStringLiteral("Pausa") : QStringLiteral("Reproducir"));
}

void MediaPlayerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives on the stack, so its actions and their connections are destroyed when exec
    // returns.
    QMenu menu(this);
    QAction* loop = menu.addAction(QStringLiteral("Repetir"));
    loop->setCheckable(true);
    // The check state is set before connecting, so this initial setChecked does not call
    // setLooping.
    loop->setChecked(looping());
    connect(loop, &QAction::toggled, this, &MediaPlayerView::setLooping);
    QAction* mute = menu.addAction(QStringLiteral("Silencio"));
    mute->setCheckable(true);
    mute->setChecked(muted());
    connect(mute, &QAction::toggled, this, &MediaPlayerView::setMuted);
    QMenu* speeds = menu.addMenu(QStringLiteral("Velocidad"));
    // Entries are not exclusive; each is checked only if it fuzzily equals the current rate, so a
    // rate outside this list leaves none checked.
    for (qreal rate : {0.5, 1.0, 1.5, 2.0}) {
        // Formatted by the default locale, so 1.5 may read "1,5x".
        QAction* a = speeds->addAction(QStringLiteral("%1x").arg(QLocale().toString(rate)));
        a->setCheckable(true);
        a->setChecked(qFuzzyCompare(rate, speed()));
        connect(a, &QAction::triggered, this, [this, rate] { setSpeed(rate); });
    }
    menu.addSeparator();
    QAction* stopEntry = menu.addAction(QStringLiteral("Detener"));
    connect(stopEntry, &QAction::triggered, this, &MediaPlayerView::stop);
    // Blocks until an entry is chosen or the menu is dismissed; a chosen entry's setter runs
    // before this returns.
    menu.exec(event->globalPos());
}
