#include "print/PrintCommands.h"

#include "platform/BusyCursor.h"
#include "platform/StatusLine.h"
#include "platform/WindowHelpers.h"
#include "print/frmPrintPreview.h"
#include "print/frmPrintSetup.h"

#include <QPointer>
#include <memory>

PrintCommands::PrintCommands(Printer& printer, FileDialogs& dialogs, MessageBoxes& messages,
                             PrintSettings& settings, Picture picture, StatusLine& status, QWidget* mainWindow,
                             QObject* parent)
    : QObject(parent),
      printer_(printer),
      dialogs_(dialogs),
      messages_(messages),
      settings_(settings),
      picture_(std::move(picture)),
      status_(status),
      mainWindow_(mainWindow),
      runModal_([](QDialog& window) { windows::showModal(&window, window.parentWidget()); })
{
}

void PrintCommands::openSetup(QWidget* owner)
{
    frmPrintSetup window(printer_, dialogs_, messages_, settings_, owner);
    window.Load();
    runModal_(window);
}

void PrintCommands::openPreview()
{
    // The status before the preview is the Normal picture's own; it comes back afterwards.
    const QString pictureStatus = status_.text();
    const QString picFile = picture_.picFile ? picture_.picFile() : QString();
    status_.setText(QStringLiteral("Procesando vista previa impresión") + picFile);
    windows::doEvents();
    std::unique_ptr<frmPrintPreview> window;
    {
        BusyCursor busy;
        window = std::make_unique<frmPrintPreview>(printer_, messages_, settings_,
                                                   picture_.image ? picture_.image() : QImage(), picFile,
                                                   mainWindow_, [this](QWidget* owner) { openSetup(owner); });
        window->Load();
    }
    runModal_(*window);
    window.reset();
    status_.setText(pictureStatus);
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->activateWindow();
    }
}
