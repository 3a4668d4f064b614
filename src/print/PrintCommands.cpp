/*
 * Opens the print windows for the main window. Each call builds a new dialog, runs its Load, hands
 * it to the modal runner and destroys it once it closes, holding a ModalGate scope the whole time.
 * The preview gets a callback into openSetup, so its setup button opens the setup window over the
 * preview while the preview's own scope is still held. Both windows work on the same
 * PrintSettings.
 */
#include "print/PrintCommands.h"

#include "pictures/ModalGate.h"
#include "platform/BusyCursor.h"
#include "platform/StatusLine.h"
#include "platform/WindowHelpers.h"
#include "print/frmPrintPreview.h"
#include "print/frmPrintSetup.h"

#include <QPointer>
#include <memory>

PrintCommands::PrintCommands(Printer& printer, FileDialogs& dialogs, MessageBoxes& messages, PrintSettings& settings,
                             Picture picture, StatusLine& status, QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_printer(printer), m_dialogs(dialogs), m_messages(messages), m_settings(settings),
      m_picture(std::move(picture)), m_status(status), m_mainWindow(mainWindow),
      m_runModal([](QDialog& window) { windows::showModal(&window, window.parentWidget()); })
{
}

void PrintCommands::openSetup(QWidget* owner)
{
    const ModalGate::Scope open(m_gate);
    // The window lives on this stack frame and is destroyed as soon as the runner returns.
    frmPrintSetup window(m_printer, m_dialogs, m_messages, m_settings, owner);
    window.Load();
    m_runModal(window);
}

void PrintCommands::openPreview()
{
    // From here to the status written again: the preview composes the picture shown now.
    const ModalGate::Scope open(m_gate);
    // Without a picFile callback the name is empty, and the status and preview texts show without
    // it.
    const QString picFile = m_picture.picFile ? m_picture.picFile() : QString();
    m_status.setText(QStringLiteral("Procesando vista previa impresión") + picFile);
    // Painted at once, because building and loading the preview keep the event loop from running
    // until they finish.
    m_status.paintNow();
    std::unique_ptr<frmPrintPreview> window;
    {
        // The busy cursor covers only building and composing. It is gone before the window starts
        // waiting for the user.
        BusyCursor busy;
        window = std::make_unique<frmPrintPreview>(m_printer, m_messages, m_settings,
                                                   m_picture.image ? m_picture.image() : QImage(), picFile,
                                                   m_mainWindow, [this](QWidget* owner) { openSetup(owner); });
        window->Load();
    }
    m_runModal(*window);
    // The preview is destroyed before the status and the main window are touched again.
    window.reset();
    // Written afresh from the picture: the text before the preview may have been another's.
    m_status.setText(m_picture.status ? m_picture.status() : QString());
    // After the modal preview, the main window is shown again and raised.
    if (m_mainWindow) {
        m_mainWindow->show();
        windows::bringToFront(m_mainWindow);
    }
}
