/*
 * Wires the main window's sound and video buttons and menu entry to the open, play, stop, show and
 * hide steps. All of them share one open dialog, whose FileName is what playChosenFile plays. The
 * player window is built lazily by window(), which is the point where the player module is opened.
 * Opening goes in this order: the dialog, then the player window, then enabling start and stop,
 * then playing.
 */
#include "media/MediaCommands.h"

#include "contracts/MediaPlayer.h"
#include "media/multimedia.h"
#include "platform/BusyCursor.h"

#include <QAbstractButton>
#include <QAction>

MediaCommands::MediaCommands(const Controls& controls, FileDialogs& dialogs, QWidget* owner, PlayerOpener openPlayer)
    : QObject(owner), m_controls(controls), CommonDialog1(dialogs, owner), m_owner(owner),
      m_openPlayer(std::move(openPlayer))
{
    CommonDialog1.DialogTitle = QStringLiteral("Nimbora : Abrir sonido y video ");
    // The filter holds description|patterns pairs, with the patterns of a group separated by
    // semicolons.
    CommonDialog1.Filter = QStringLiteral(
        "Todos los  sonidos y videos soportados "
        "|*.mp3;*.wav;*.mid;*.rmi;*.midi;*.asf;*.asx;*.wm;*.wmx;*.wmp;*.wma;*.wax;*.wmv;*.avi;*.wvx;*.mpeg;*.mpg;"
        "*.mpe;*.m1v;*.mp2;*.mpv2;*.mp2v;*.mpa;*.m3u;*.aif;*.aifc;*.aiff;*.au;*.snd;| ");
    connect(m_controls.Command4, &QAbstractButton::clicked, this, &MediaCommands::openAndPlay);
    connect(m_controls.mnuSonidosWAV, &QAction::triggered, this, &MediaCommands::openAndPlay);
    connect(m_controls.Command14, &QAbstractButton::clicked, this, &MediaCommands::playChosenFile);
    connect(m_controls.Command11, &QAbstractButton::clicked, this, &MediaCommands::stop);
    connect(m_controls.Command10, &QAbstractButton::clicked, this, &MediaCommands::showPlayer);
    connect(m_controls.Commandc, &QAbstractButton::clicked, this, &MediaCommands::hidePlayer);
}

multimedia& MediaCommands::window()
{
    // The window has m_owner as its parent, so the owner deletes it.
    if (!m_window)
        m_window = new multimedia(m_owner, m_openPlayer);
    return *m_window;
}

void MediaCommands::openAndPlay()
{
    // With CancelError set, a cancel comes back as a failure numbered vberr::kCancel instead of a
    // success with the old name.
    CommonDialog1.CancelError = true;
    const Status shown = CommonDialog1.ShowOpen();
    // The window is shown before the result is checked, so even a cancelled choice leaves the
    // player window up.
    showPlayer();
    if (!shown && shown.error().number == vberr::kCancel)
        return;
    // Any other failure of the dialog goes on with the name the dialog holds.
    m_controls.Command14->setEnabled(true);
    m_controls.Command11->setEnabled(true);
    playChosenFile();
}

void MediaCommands::playChosenFile()
{
    showPlayer();
    // The pointer returns to normal on every path, also when the player rejects the file.
    BusyCursor busy;
    MediaPlayer* player = window().MediaPlayer1;
    // With no name chosen yet, or no player because its module failed to open, nothing plays. The
    // window still shows, carrying its missing-player message.
    if (CommonDialog1.FileName.isEmpty() || !player)
        return;
    player->setFileName(CommonDialog1.FileName);
    player->play();
}

void MediaCommands::stop()
{
    // Stopping calls into a player only when one exists. showPlayer afterwards still creates the
    // window if none does.
    if (m_window && m_window->MediaPlayer1)
        m_window->MediaPlayer1->stop();
    showPlayer();
}

void MediaCommands::showPlayer()
{
    window().showAndRaise();
}

void MediaCommands::hidePlayer()
{
    // Playback goes on while the window is hidden.
    if (m_window)
        m_window->hide();
}
