#pragma once

#include "pictures/VbError.h"

#include <QObject>
#include <QString>

class DirListBox;
class DriveListBox;
class ExplorerFileList;
class ExplorerPreview;
class MessageBoxes;
class QWidget;
class ShellPort;

// The explorer view: drive, folder and picture-file lists on the left, the scrollable
// natural-size preview on the right. A click (or arrow key) in the file list previews the file
// and names it in the window caption.
class ExplorerPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls inside `frame`, the hidden surface on `surfaceHost`; the folder list
    // starts at `startFolder`.
    ExplorerPanel(QWidget* frame, QWidget* surfaceHost, MessageBoxes& messages, ShellPort& shell,
                  const QString& startFolder);

    DriveListBox* Drive2 = nullptr;
    DirListBox* Dir2 = nullptr;
    ExplorerFileList* File1 = nullptr;
    ExplorerPreview* preview = nullptr;

    // The file shown in the preview, or the last one asked for.
    QString explorerFile;

    // Shows explorerFile in the preview and names it in the caption. On failure the preview,
    // Picture2 and the caption keep the previous file; the bars are back at 0.
    Status ShowExplorerFile();
    void PaintExplorerView();

    static constexpr const char* kFilePattern = "*.bmp;*.jpg;*.gif;*.ico;*.jpe;*.jpeg;*.cur;*.wmf;*.emf";

private:
    void driveChange();
    void folderChange();
    void fileClick();

    MessageBoxes& m_messages;
    ShellPort& m_shell;
};
