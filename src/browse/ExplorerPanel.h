#pragma once

#include "pictures/PictureModel.h"
#include "pictures/VbError.h"
#include "platform/BusyCursor.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class DirListBox;
class DriveListBox;
class ExplorerFileList;
class ExplorerPreview;
class MessageBoxes;
class PicturePool;
class PictureViews;
class QWidget;
class ShellPort;
class StatusLine;

// The explorer view: drive, folder and picture-file lists on the left, the scrollable
// natural-size preview on the right. A click (or arrow key) in the file list previews the file
// and names it in the window caption. The file is decoded on the pool into the preview's model;
// a newer click, or leaving the view, drops the older load, whose picture never shows and whose
// failure is never told. A picture too big to decode whole is previewed reduced, and the status
// says so.
class ExplorerPanel : public QObject {
    Q_OBJECT
public:
    // How a show ended: success, or the reason the file could not be shown.
    using Shown = std::function<void(const Status&)>;

    // Builds the controls inside `frame`; the folder list starts at `startFolder`. A preview
    // shown reduced says so, with its scale, in `status` while the view is shown.
    ExplorerPanel(QWidget* frame, PicturePool& pool, PictureViews* views, MessageBoxes& messages, ShellPort& shell,
                  StatusLine& status, const QString& startFolder);

    DriveListBox* Drive2 = nullptr;
    DirListBox* Dir2 = nullptr;
    ExplorerFileList* File1 = nullptr;
    ExplorerPreview* preview = nullptr;

    // The file shown in the preview, or the last one asked for.
    QString explorerFile;

    // Shows explorerFile in the preview and names it in the caption, once it is decoded; then
    // `done` hears how it went (a show superseded by a newer one ends without a failure; a
    // dropped one, not at all). On failure the preview and the caption keep the previous file;
    // the bars are back at 0 at once.
    void ShowExplorerFile(Shown done = {});
    // A show is under way (the pointer is the hourglass while the file loads).
    bool showing() const { return m_busy.has_value(); }
    // Drops the show under way: nothing of it is shown or told.
    void cancelLoad() { m_model.cancel(); }
    const PictureModel& model() const { return m_model; }
    void PaintExplorerView();

    static constexpr const char* kFilePattern = "*.bmp;*.jpg;*.gif;*.ico;*.jpe;*.jpeg;*.cur;*.wmf;*.emf";

private:
    void driveChange();
    void folderChange();
    void fileClick();
    void shownChanged();
    void loadFailed(const std::shared_ptr<PictureDocument>& document);
    void showPicture(const QImage& picture, QSize natural);
    void settle(const Status& outcome);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The status says the preview's reduction, or gets back the text it had before.
    void tellReduction();
    void untellReduction();

    MessageBoxes& m_messages;
    ShellPort& m_shell;
    StatusLine& m_status;
    int m_reduction = 1;     // the preview shows 1/m_reduction of the picture's natural size
    QString m_statusBefore;  // the status text the reduction note replaced
    QString m_statusTold;    // the note, while the status shows it
    PictureModel m_model;
    Shown m_done;
    std::optional<BusyCursor> m_busy;
    bool m_reduced = false;  // the show under way asked for the reduced preview
};
