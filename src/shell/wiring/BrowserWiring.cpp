#include "browser/BrowserCommands.h"
#include "browser/WebEngineBrowser.h"
#include "platform/ProcessInfo.h"
#include "shell/frmViewer.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void frmViewer::installBrowser()
{
    auto* browser = new WebEngineBrowser(WebBrowser1, this);
    browser->setObjectName(QStringLiteral("browserControl"));
    const BrowserAddresses addresses =
        browserAddresses(services.settings, shippedStartPage(processinfo::programFolder()));
    auto* commands = new BrowserCommands(*browser, *browser, *this, services.messages, services.dialogs,
                                         services.programs, {*Text1, *StatusBar1, this}, addresses, this);
    commands->setObjectName(QStringLiteral("browserCommands"));

    auto onClick = [this, commands](QPushButton* button, void (BrowserCommands::*command)()) {
        connect(button, &QPushButton::clicked, commands, command);
    };
    auto onTrigger = [this, commands](QAction* action, void (BrowserCommands::*command)()) {
        if (action)
            connect(action, &QAction::triggered, commands, command);
    };
    onClick(Command5, &BrowserCommands::go);
    onClick(Command8, &BrowserCommands::navigateToAddress);
    // Enter goes to the address, then shows the browser even for an empty box.
    connect(Text1, &QLineEdit::returnPressed, commands, &BrowserCommands::enterKey);
    onClick(atras, &BrowserCommands::back);
    onClick(adelante, &BrowserCommands::forward);
    onClick(parar, &BrowserCommands::stop);
    onClick(actualizar, &BrowserCommands::refresh);
    onClick(Command19, &BrowserCommands::homePage);
    onClick(Command13, &BrowserCommands::browserOptions);
    onClick(Command1, &BrowserCommands::openGif);
    onClick(Command3, &BrowserCommands::stopGifs);
    onClick(Command2, &BrowserCommands::restartGifs);
    onClick(Command6, &BrowserCommands::openAnyFile);
    onTrigger(mniimagenesforma, &BrowserCommands::openGif);
    onTrigger(mnuCargar, &BrowserCommands::openAnyFile);
    // The "Sob&re" entries are built by the launcher, which is installed first.
    onTrigger(findChild<QAction*>(QStringLiteral("mnupwv")), &BrowserCommands::homePage);
    onTrigger(findChild<QAction*>(QStringLiteral("mnuopina")), &BrowserCommands::guestBook);
}
