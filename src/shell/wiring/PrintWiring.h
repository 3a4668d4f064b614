#pragma once

#include "print/PrintCommands.h"

class FileDialogs;
class MessageBoxes;
class ModalGate;
class NormalPicture;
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
    ModalGate& modals;
};

// Builds the print commands over the Normal view's picture and connects the preview and setup
// entries. owner is the main window: it parents the commands and the windows they open.
PrintCommands& installPrint(const PrintControls& controls, PrintServices services, PrintSettings& settings,
                            NormalPicture& picture, QWidget& owner);

}  // namespace wiring
