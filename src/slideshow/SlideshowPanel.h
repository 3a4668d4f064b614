#pragma once

#include "slideshow/ShowState.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class DirListBox;
class DriveListBox;
class FileListBox;
class MessageBoxes;
class PicturePool;
class SettingsStore;
class ShowPlayer;
class UpDown;
class VbListBox;
class slideform;

// The slideshow panel inside Frameshow: a playlist composed from folders, the pause and the
// path switch, and the start command that plays the playlist in its own window, paced by the
// main window's timer. The timer starts again each time a picture is shown, so every picture
// stays at least the pause, however long the next one takes to read.
class SlideshowPanel : public QObject {
    Q_OBJECT
public:
    // Shows the show window and returns when it has closed (modal over the main window).
    using ModalRunner = std::function<void(slideform&)>;

    // The show's pictures are read on `pool`.
    SlideshowPanel(QFrame& frame, QTimer& timer, PicturePool& pool, MessageBoxes& messages, SettingsStore& settings,
                   QWidget* owner);
    ~SlideshowPanel() override;

    DriveListBox* Driveshow = nullptr;
    DirListBox* Dirshow = nullptr;
    FileListBox* File1show = nullptr;
    QGroupBox* FrameShowcmd = nullptr;
    QPushButton* Commandagre = nullptr;
    QPushButton* Commandremo = nullptr;
    QPushButton* Commandbor = nullptr;
    QPushButton* Commandst = nullptr;
    QPushButton* Commanddst = nullptr;
    QLabel* Label7 = nullptr;
    VbListBox* List1show = nullptr;
    QLineEdit* Text1show = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Labelseg = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Commandini = nullptr;

    ShowState& state() { return m_state; }
    // The open show window, null between shows.
    slideform* showWindow() const;
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    // Handlers of the panel's controls.
    void driveChanged();
    void folderChanged();
    void upDownChanged();
    void selectAll();
    void deselectAll();
    void addSelected();
    void removeAll();
    void deleteSelected();
    void startShow();
    // The timer's tick: the next picture of the open show, now or as soon as it is read.
    void timerTick();

    // `folder` with one '/' at its end.
    static QString folderWithSlash(const QString& folder);

private:
    void build(QFrame& frame);
    void connectControls();
    void runShow();

    QTimer& m_timer;
    PicturePool& m_pool;
    MessageBoxes& m_messages;
    SettingsStore& m_settings;
    QWidget* m_owner;
    ModalRunner m_runModal;
    ShowState m_state;
    QPointer<slideform> m_form;
    std::unique_ptr<ShowPlayer> m_player;
    bool m_restoringDrive = false;
    int m_pause = 0;  // milliseconds each picture stays, from the seconds box at the window's opening
};
