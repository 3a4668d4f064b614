#pragma once

#include "media/PlayerModule.h"
#include "platform/CommonDialog.h"

#include <QObject>

class FileDialogs;
class QAbstractButton;
class QAction;
class QWidget;
class multimedia;

// The main window's sound and video commands: open and play, stop, show and hide the player.
class MediaCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAbstractButton* Command4;   // "Abrir..."
        QAbstractButton* Command11;  // "&parar"
        QAbstractButton* Command14;  // "&iniciar", never visible
        QAbstractButton* Command10;  // "V&er Reprod."
        QAbstractButton* Commandc;   // "Ocultar"
        QAction* mnuSonidosWAV;
    };

    // The player comes from openPlayer when the window is first needed.
    MediaCommands(const Controls& controls, FileDialogs& dialogs, QWidget* owner, PlayerOpener openPlayer);

    void openAndPlay();
    void playChosenFile();
    void stop();
    void showPlayer();
    void hidePlayer();

    // The window, created on first use: only then is the player's module opened, so start-up
    // never loads the media framework.
    multimedia& window();
    bool hasWindow() const { return m_window != nullptr; }
    CommonDialog& dialog() { return CommonDialog1; }

private:
    Controls m_controls;
    CommonDialog CommonDialog1;
    QWidget* m_owner;
    PlayerOpener m_openPlayer;
    multimedia* m_window = nullptr;
};
