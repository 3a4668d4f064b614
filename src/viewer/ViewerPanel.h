#pragma once

#include "viewer/FileProperties.h"
#include "viewer/NormalPicture.h"
#include "viewer/OpenCloseCommands.h"
#include "viewer/PictureFiles.h"
#include "viewer/PictureKeys.h"
#include "viewer/PictureTransfer.h"
#include "viewer/PictureView.h"
#include "viewer/PictureWalk.h"
#include "viewer/PictureWheel.h"
#include "viewer/TrashCommands.h"
#include "viewer/TurnCommands.h"
#include "viewer/ZoomCommands.h"

#include <QObject>

class Clipboard;
class PictureViews;
class FileDialogs;
class MessageBoxes;
class PicturePool;
class QAction;
class QLineEdit;
class ShellPort;
class ShellProperties;
class Trash;
struct ProgramSettings;

// What the Normal picture's commands use of the window.
struct ViewerWindow {
    PictureViewControls view;
    PicturePool& pool;
    PictureViews* views;  // shared with the program's other picture views; null: none
    QLineEdit& Textpropi;
    QAction& mnuPaste;
    ProgramSettings& settings;
    ShellPort& shell;
    QWidget* owner;
};

struct ViewerServices {
    MessageBoxes& messages;
    FileDialogs& dialogs;
    Clipboard& clipboard;
    ShellProperties& shell;
    Trash& trash;
};

// The Normal view's picture with all its commands: the document, its view and the command
// groups, built together so that they share one picture.
class ViewerPanel : public QObject {
    Q_OBJECT
public:
    // parent owns the panel (the main window).
    ViewerPanel(const ViewerWindow& window, const ViewerServices& services, QObject* parent = nullptr);

    NormalPicture picture;
    PictureView view;
    PictureFiles files;
    OpenCloseCommands openClose;
    ZoomCommands zoom;
    PictureTransfer transfer;
    FileProperties properties;
    PictureWalk walk;
    PictureKeys keys;  // shortcuts of the owner window
    PictureWheel wheel;
    TurnCommands turns;  // lossless, of JPEG files
    TrashCommands trash;
};
