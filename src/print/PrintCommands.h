#pragma once

#include "contracts/MainState.h"

#include <QImage>
#include <QObject>
#include <functional>

class FileDialogs;
class ModalGate;
class MessageBoxes;
class Printer;
class QDialog;
class QWidget;
class StatusLine;

// The main window's print commands: the preview (mnuPrint, cmdPrint) and the setup window
// (mnuPageSetup, and the preview's own setup button). Each opening builds a fresh window, runs
// its load steps, shows it modally and discards it.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    struct Picture {
        std::function<QImage()> image;     // the Normal picture at its own size
        std::function<QString()> picFile;  // its name, for the texts
        std::function<QString()> status;   // its status line, written again when the preview closes
    };
    // Shows a window modally and returns when it has closed; tests replace it.
    using ModalRunner = std::function<void(QDialog&)>;

    PrintCommands(Printer& printer, FileDialogs& dialogs, MessageBoxes& messages, PrintSettings& settings,
                  Picture picture, StatusLine& status, QWidget* mainWindow, QObject* parent = nullptr);

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    // Shut while a print window is open: a picture that arrives meanwhile waits for it to close.
    void setGate(ModalGate* gate) { m_gate = gate; }

    void openPreview();
    // Opens the setup window over `owner` (the main window or the preview).
    void openSetup(QWidget* owner);

private:
    Printer& m_printer;
    FileDialogs& m_dialogs;
    MessageBoxes& m_messages;
    PrintSettings& m_settings;
    Picture m_picture;
    StatusLine& m_status;
    QWidget* m_mainWindow;
    ModalRunner m_runModal;
    ModalGate* m_gate = nullptr;
};
