#pragma once

#include "browse/ThumbBuilder.h"
#include "pictures/DocumentLoader.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class DirListBox;
class DriveListBox;
class MessageBoxes;
class PanelStatusBar;
class PicturePool;
class QuitFlag;
class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class SettingsStore;
class ThumbGrid;
class ThumbProgress;
class ThumbRestorer;

// The controls of the main window the thumbnail panel works with.
struct FramethumbControls {
    QFrame* Framethumb;
    PanelStatusBar* sbrMain;
    QAbstractButton* Command12;
    QAction* View1;
    QAction* mnuparar;
    QMenu* mnuvis;
    bool& stopThumbs;
    const QuitFlag& quitting;
};

// Thumbnail mode: the drive and folder lists, the grid, its labels and scroll bar, and the stop
// command. A folder change remembers the folder and builds the grid. Pictures are decoded on
// the shared pool; the window never waits for one.
class FramethumbPanel : public QObject {
    Q_OBJECT
public:
    using Popup = std::function<void(QMenu*, QAction* defaultEntry, const QPoint& globalPos)>;

    FramethumbPanel(FramethumbControls controls, PicturePool& pool, MessageBoxes& messages, SettingsStore& settings,
                    QObject* parent = nullptr);
    ~FramethumbPanel() override;

    // Tests show no real popup menu.
    void setPopup(Popup popup) { m_popup = std::move(popup); }
    ThumbBuilder& builder() { return *m_builder; }
    ThumbState& state() { return m_state; }
    // A clicked picture is still being measured for the dimensions label.
    bool measuring() const { return m_measure.loading(); }

    // The folder whose files the grid is built from (no trailing '/', but the root).
    const QString& listedFolder() const { return m_listed; }

    // The file the full-screen view shows: the listed folder plus the selected cell's
    // name (empty name when the selection is past the last cell); nothing when there is no folder.
    std::optional<QString> selectedPicturePath() const;

    // Handlers, public so the window and tests can drive them.
    void driveChanged();
    void folderChanged();
    void listPathChanged();
    void thumbClicked(int index);
    void thumbRightPressed(int index, const QPoint& globalPos);
    void scrolled(int value);
    void stop();
    // Builds the listed folder's grid again: one of its files came or went.
    void rebuild();

    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    QLabel* lblCount = nullptr;
    QFrame* picFrame = nullptr;
    ThumbGrid* picSlide = nullptr;
    QScrollBar* vsbSlide = nullptr;
    QLabel* lblDimensions = nullptr;
    ThumbProgress* picProgress = nullptr;

signals:
    // A double click on a cell (after its click has selected it).
    void fullScreenRequested();

private:
    void buildControls();
    QString completedPath(const QString& path) const;
    void showDimensions(const std::shared_ptr<PictureDocument>& measured);

    FramethumbControls m_c;
    MessageBoxes& m_messages;
    SettingsStore& m_settings;
    ThumbState m_state;
    QString m_listed;
    DocumentLoader m_measure;  // the clicked picture, for its size
    std::unique_ptr<ThumbBuilder> m_builder;
    ThumbRestorer* m_restorer = nullptr;
    Popup m_popup;
};
