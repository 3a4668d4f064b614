/*
 * Owns one instance of each concrete service for the whole run and puts them together as a
 * Services bundle. All of them live in a single Impl allocated by the constructor, so their
 * addresses stay fixed while the RealServices object exists.
 */
#include "shell/RealServices.h"

#include "pictures/PictureViews.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/ProgramStarter.h"
#include "platform/QuitFlag.h"
#include "platform/SettingsStore.h"
#include "platform/ShellProperties.h"
#include "platform/Trash.h"

struct RealServices::Impl {
    QtMessageBoxes messages;
    QtFileDialogs dialogs;
    ProcessStarter programs;
    IniSettingsStore settings;
    SystemClipboard clipboard;
    SystemPrinter printer;
    DesktopShellProperties shell;
    QuitFlag quitting;
    PictureViews views;
    DesktopTrash trash;
};

RealServices::RealServices() : d(std::make_unique<Impl>())
{
    // Message boxes and file dialogs get the picture views' gate from the views object held in the
    // same Impl.
    d->messages.setGate(&d->views.gate());
    d->dialogs.setGate(&d->views.gate());
}
RealServices::~RealServices() = default;

Services RealServices::services()
{
    return Services{d->messages, d->dialogs, d->programs, d->settings, d->clipboard,
                    d->printer,  d->shell,   d->quitting, d->views,    d->trash};
}

void RealServices::setOwner(QWidget* owner)
{
    // Only message boxes take the owner window; it can be set after construction, once that window
    // exists.
    d->messages.setOwner(owner);
}
