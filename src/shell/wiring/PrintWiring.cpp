/*
 * Builds print commands that read the Normal view's picture, file and status line through
 * callbacks. It gates them with the modal gate and connects the print entry and button to a
 * preview that waits for the whole picture. The page-setup entry is connected to the setup window.
 */
#include "shell/wiring/PrintWiring.h"

#include "viewer/NormalPicture.h"

#include <QAction>
#include <QPushButton>

namespace wiring {

PrintCommands& installPrint(const PrintControls& c, PrintServices services, PrintSettings& settings,
                            NormalPicture& picture, QWidget& owner)
{
    // Each callback asks the picture at the moment it is called, so the commands see the current
    // picture and not one taken here.
    PrintCommands::Picture source{[&picture] { return picture.picture(); }, [&picture] { return picture.picFile(); },
                                  [&picture] { return picture.statusLine(); }};
    auto* commands = new PrintCommands(services.printer, services.dialogs, services.messages, settings,
                                       std::move(source), c.statusLine, &owner, &owner);
    commands->setGate(&services.modals);
    commands->setObjectName(QStringLiteral("printCommands"));
    // On a walk's quick look the preview composes the whole picture of that file once it is shown.
    const auto preview = [commands, &picture] { picture.whenWhole(commands, [commands] { commands->openPreview(); }); };
    // The entry and the button share one preview lambda; commands is the context, so both
    // connections end when the commands are destroyed.
    QObject::connect(&c.mnuPrint, &QAction::triggered, commands, preview);
    QObject::connect(&c.cmdPrint, &QPushButton::clicked, commands, preview);
    QObject::connect(&c.mnuPageSetup, &QAction::triggered, commands,
                     [commands, &owner] { commands->openSetup(&owner); });
    return *commands;
}

}  // namespace wiring
