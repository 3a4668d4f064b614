#include "shell/frmViewer.h"

#include "platform/ImageControl.h"
#include "platform/StatusLine.h"
#include "print/PrintCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

void frmViewer::installPrint()
{
    PrintCommands::Picture picture{[this] { return imgSize->Picture(); }, [this] { return state().picFile; }};
    printCommands = new PrintCommands(services.printer, services.dialogs, services.messages, settings().print,
                                      std::move(picture), *statusLine, this, this);
    printCommands->setObjectName(QStringLiteral("printCommands"));
    connect(mnuPrint, &QAction::triggered, printCommands, &PrintCommands::openPreview);
    connect(cmdPrint, &QPushButton::clicked, printCommands, &PrintCommands::openPreview);
    connect(mnuPageSetup, &QAction::triggered, printCommands, [this] { printCommands->openSetup(this); });
}
