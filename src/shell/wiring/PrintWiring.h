#pragma once

#include "print/PrintCommands.h"

class FileDialogs;
class MessageBoxes;
class CurrentPicture;
class Printer;
class QAction;
class QPushButton;
class QWidget;
class StatusLine;
struct PrintSettings;

namespace wiring {

struct PrintControls {
    QAction& mnuPrint;
    QPushButton& cmdPrint;
    QAction& mnuPageSetup;
    StatusLine& statusLine;
};

struct PrintServices {
    Printer& printer;
    FileDialogs& dialogs;
    MessageBoxes& messages;
};

// Builds the print commands over the Normal picture's document and connects the preview and
// setup entries; pictureStatus is the Normal picture's status line. owner is the main window: it
// parents the commands and the windows they open.
PrintCommands& installPrint(const PrintControls& controls, PrintServices services, PrintSettings& settings,
                            const CurrentPicture& picture, std::function<QString()> pictureStatus, QWidget& owner);

}  // namespace wiring
