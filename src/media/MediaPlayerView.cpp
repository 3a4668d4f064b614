/*
 * Embeds a Qt Multimedia player: a QMediaPlayer feeding a QAudioOutput and a black QVideoWidget,
 * above a row holding play/pause, a seek bar, a time label and a volume slider. Playback state
 * lives in the player and the audio output. Their signals drive the slider position, the time text
 * and the play/pause icon, while user moves of the sliders drive the player back. Player errors
 * leave only as rejected(reason). A right click builds a short-lived menu that reads looping, mute
 * and speed from the player and writes the user's choices back.
 */
#include "media/MediaPlayerView.h"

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

// Turns milliseconds into minutes and zero-padded seconds, with no hour field: 125 400 ms gives
// "2:05" and 3 725 000 ms gives "62:05".
QString clock(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

MediaPlayerView::MediaPlayerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MediaPlayer1"));
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    video_ = new QVideoWidget(this);
    video_->setObjectName(QStringLiteral("video"));
    // With NoContextMenu, a right click on the video is left to this widget, so contextMenuEvent
    // serves the whole view.
    video_->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette dark = video_->palette();
    dark.setColor(QPalette::Window, Qt::black);
    video_->setPalette(dark);
    // Without autoFillBackground the black window colour is not painted, so the surface would not
    // be black before a frame arrives.
    video_->setAutoFillBackground(true);
    player_->setVideoOutput(video_);

    playPause_ = new QToolButton(this);
    playPause_->setObjectName(QStringLiteral("playPause"));
    playPause_->setAccessibleName(QStringLiteral("Reproducir o pausar"));
    seek_ = new QSlider(Qt::Horizontal, this);
    seek_->setObjectName(QStringLiteral("seek"));
    seek_->setAccessibleName(QStringLiteral("Posición"));
    time_ = new QLabel(QStringLiteral("0:00 / 0:00"), this);
    time_->setObjectName(QStringLiteral("time"));
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName(QStringLiteral("volume"));
    volume_->setAccessibleName(QStringLiteral("Volumen"));
    volume_->setRange(0, 100);
    volume_->setValue(80);
    volume_->setFixedWidth(60);
    // The slider's valueChanged is connected only later, so setting the slider to 80 does not
    // reach the output and its volume is set to the matching 0.8 here.
    audio_->setVolume(0.8f);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(2, 2, 2, 2);
    controls->addWidget(playPause_);
    controls->addWidget(seek_, 1);
    controls->addWidget(time_);
    controls->addWidget(volume_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(video_, 1);
    column->addLayout(controls);

    // Any state other than playing, paused or stopped, goes to play, so a stopped player starts
    // over from its position.
    connect(playPause_, &QToolButton::clicked, this, [this] {
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            player_->pause();
        else
            player_->play();
    });
    // sliderMoved fires only while the user drags, never for setValue in showPosition, so position
    // updates and seeks do not feed each other.
    connect(seek_, &QSlider::sliderMoved, player_, &QMediaPlayer::setPosition);
    connect(volume_, &QSlider::valueChanged, this, [this](int v) { audio_->setVolume(float(v) / 100.0f); });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        seek_->setRange(0, int(d));
        // The time text includes the duration, so it is redrawn as soon as the duration is known.
        showPosition(player_->position());
    });
    connect(player_, &QMediaPlayer::positionChanged, this, &MediaPlayerView::showPosition);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerView::showPlaying);
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) { emit rejected(reason); });
    // No state change has been signalled yet, so the button's first icon and tooltip are set
    // directly.
    showPlaying();
}

void MediaPlayerView::setFileName(const QString& path)
{
    fileName_ = path;
    // Setting the source does not start playback; play() must follow.
    player_->setSource(QUrl::fromLocalFile(path));
}

void MediaPlayerView::play() { player_->play(); }

void MediaPlayerView::stop() { player_->stop(); }

// Only Infinite counts as looping; switching looping off sets Once, a single pass.
bool MediaPlayerView::looping() const { return player_->loops() == QMediaPlayer::Infinite; }

void MediaPlayerView::setLooping(bool on) { player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once); }

bool MediaPlayerView::muted() const { return audio_->isMuted(); }

void MediaPlayerView::setMuted(bool on) { audio_->setMuted(on); }

qreal MediaPlayerView::speed() const { return player_->playbackRate(); }

void MediaPlayerView::setSpeed(qreal rate) { player_->setPlaybackRate(rate); }

void MediaPlayerView::showPosition(qint64 position)
{
    // While the user holds the handle it is not pulled back to the playing position, but the time
    // text keeps updating.
    if (!seek_->isSliderDown())
        seek_->setValue(int(position));
    // At 65 000 ms of a 200 000 ms file the label reads "1:05 / 3:20".
    time_->setText(clock(position) + QStringLiteral(" / ") + clock(player_->duration()));
}

void MediaPlayerView::showPlaying()
{
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    playPause_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playPause_->setToolTip(playing ? QStringLiteral("Pausa") : QStringLiteral("Reproducir"));
}

void MediaPlayerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives on the stack and exec blocks, so its actions and their connections end when
    // this returns.
    QMenu menu(this);
    QAction* loop = menu.addAction(QStringLiteral("Repetir"));
    loop->setCheckable(true);
    // The current state is checked before connecting, so setting it here does not call setLooping.
    // A click then toggles the check and passes the new value.
    loop->setChecked(looping());
    connect(loop, &QAction::toggled, this, &MediaPlayerView::setLooping);
    QAction* mute = menu.addAction(QStringLiteral("Silencio"));
    mute->setCheckable(true);
    mute->setChecked(muted());
    connect(mute, &QAction::toggled, this, &MediaPlayerView::setMuted);
    QMenu* speeds = menu.addMenu(QStringLiteral("Velocidad"));
    for (qreal rate : {0.5, 1.0, 1.5, 2.0}) {
        // Labels follow the user's locale, so 1.5 may read "1,5x".
        QAction* a = speeds->addAction(QStringLiteral("%1x").arg(QLocale().toString(rate)));
        a->setCheckable(true);
        // The entry matching the current rate is checked; with a rate of 1.5 only "1.5x" is.
        a->setChecked(qFuzzyCompare(rate, speed()));
        connect(a, &QAction::triggered, this, [this, rate] { setSpeed(rate); });
    }
    menu.addSeparator();
    QAction* stopEntry = menu.addAction(QStringLiteral("Detener"));
    connect(stopEntry, &QAction::triggered, this, &MediaPlayerView::stop);
    menu.exec(event->globalPos());
}
