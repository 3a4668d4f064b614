/*
 * Sets up the embedded browser in WebBrowser1 and the command object that drives it. The command
 * object is built from the browser, the shell port, the dialogs, the address box, the browser
 * status bar, and the start addresses read from settings. Each button, the address box's Enter key
 * and several menu entries are then connected to one BrowserCommands slot each, with the window as
 * owner.
 */
#include "shell/wiring/BrowserWiring.h"

#include "browser/BrowserCommands.h"
#include "browser/BrowserModule.h"
#include "browser/ModuleBrowser.h"
#include "platform/ProcessInfo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

BrowserCommands& wiring::installBrowser(const BrowserControls& controls, BrowserServices services, ShellPort& shell,
                                        const AboutWebEntries& about, QWidget& owner)
{
    auto* browser = new ModuleBrowser(controls.WebBrowser1, openBrowserModule, &owner);
    browser->setObjectName(QStringLiteral("browserControl"));
    // The shipped start page is resolved against the program folder and combined with whatever the
    // settings hold.
    const BrowserAddresses addresses =
        browserAddresses(services.settings, shippedStartPage(processinfo::programFolder()));
    auto* commands =
        new BrowserCommands(*browser, *browser, shell, services.messages, services.dialogs, services.programs,
                            {controls.Text1, controls.StatusBar1, &owner}, addresses, &owner);
    commands->setObjectName(QStringLiteral("browserCommands"));

    // Both helpers take a pointer to a BrowserCommands member, so each connection is a single
    // line. Because the commands object is the receiver, a connection ends when that object is
    // deleted.
    auto onClick = [commands](QPushButton& button, void (BrowserCommands::*command)()) {
        QObject::connect(&button, &QPushButton::clicked, commands, command);
    };
    auto onTrigger = [commands](QAction& action, void (BrowserCommands::*command)()) {
        QObject::connect(&action, &QAction::triggered, commands, command);
    };
    onClick(controls.Command5, &BrowserCommands::go);
    // Enter goes to the address, then shows the browser even for an empty box.
    QObject::connect(&controls.Text1, &QLineEdit::returnPressed, commands, &BrowserCommands::enterKey);
    onClick(controls.atras, &BrowserCommands::back);
    onClick(controls.adelante, &BrowserCommands::forward);
    onClick(controls.parar, &BrowserCommands::stop);
    onClick(controls.actualizar, &BrowserCommands::refresh);
    onClick(controls.Command19, &BrowserCommands::homePage);
    onClick(controls.Command13, &BrowserCommands::browserOptions);
    // Some commands have two sources: openGif from Command1 and mniimagenesforma, openAnyFile from
    // Command6 and mnuCargar, and homePage from Command19 and mnupwv.
    onClick(controls.Command1, &BrowserCommands::openGif);
    onClick(controls.Command3, &BrowserCommands::stopGifs);
    onClick(controls.Command2, &BrowserCommands::restartGifs);
    onClick(controls.Command6, &BrowserCommands::openAnyFile);
    onTrigger(controls.mniimagenesforma, &BrowserCommands::openGif);
    onTrigger(controls.mnuCargar, &BrowserCommands::openAnyFile);
    onTrigger(about.mnupwv, &BrowserCommands::homePage);
    onTrigger(about.mnuopina, &BrowserCommands::guestBook);
    return *commands;
}
