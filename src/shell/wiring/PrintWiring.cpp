#include "shell/wiring/PrintWiring.h"

#include "pictures/CurrentPicture.h"

#include <QAction>
#include <QPushButton>

namespace wiring {

PrintCommands& installPrint(const PrintControls& c, PrintServices services, PrintSettings& settings,
                            const CurrentPicture& picture, std::function<QString()> pictureStatus, QWidget& owner)
{
    PrintCommands::Picture source{[&picture] { return picture.picture(); }, [&picture] { return picture.picFile(); },
                                  std::move(pictureStatus)};
    auto* commands = new PrintCommands(services.printer, services.dialogs, services.messages, settings,
                                       std::move(source), c.statusLine, &owner, &owner);
    commands->setObjectName(QStringLiteral("printCommands"));
    QObject::connect(&c.mnuPrint, &QAction::triggered, commands, &PrintCommands::openPreview);
    QObject::connect(&c.cmdPrint, &QPushButton::clicked, commands, &PrintCommands::openPreview);
    QObject::connect(&c.mnuPageSetup, &QAction::triggered, commands,
                     [commands, &owner] { commands->openSetup(&owner); });
    return *commands;
}

}  // namespace wiring
