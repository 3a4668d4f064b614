#pragma once

#include "browser/BrowserAddresses.h"
#include "browser/BrowserOptionsDialog.h"
#include "platform/CommonDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

class BrowserControl;
class BrowserOptions;
class MessageBoxes;
class PanelStatusBar;
class ProgramStarter;
class QLineEdit;
class ShellPort;

// The commands around the embedded browser: the address row, back, forward, stop, refresh,
// the status panel, the home page and guest book, animated GIFs, opening any file and the
// browser's options. Every command that loads something ends in the browser view.
class BrowserCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit& Text1;            // the address box
        PanelStatusBar& StatusBar1;  // panel 1 shows the download state
        QWidget* owner;              // parent of the dialogs
    };

    BrowserCommands(BrowserControl& browser, BrowserOptions& options, ShellPort& shell, MessageBoxes& messages,
                    FileDialogs& dialogs, ProgramStarter& programs, Controls controls, BrowserAddresses addresses = {},
                    QObject* parent = nullptr);

public slots:

    void go();                 // "Ir": nothing when the box is empty
    void navigateToAddress();  // goes to the address in the box
    void enterKey();           // Enter in the address box: also switches on an empty box
    void back();
    void forward();
    void stop();
    void refresh();
    void homePage();
    void guestBook();
    void openGif();
    void stopGifs();
    void restartGifs();
    void openAnyFile();
    void browserOptions();

public:
    // Where the home-page and guest-book commands go; tests point them at pages of their own.
    void setAddresses(BrowserAddresses addresses) { m_addresses = std::move(addresses); }
    const BrowserAddresses& addresses() const { return m_addresses; }

    // The last local file given to the browser by the GIF and any-file commands.
    const QString& Text2() const { return m_text2; }
    CommonDialog CommonDialog1;  // any file
    CommonDialog CommonDialog2;  // animated GIF
    BrowserOptionsDialog* optionsDialog() const { return m_optionsDialog; }

private:
    void openFileByAssociation(const QString& path);

    BrowserControl& m_browser;
    BrowserOptions& m_options;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
    ProgramStarter& m_programs;
    Controls m_controls;
    BrowserAddresses m_addresses;
    QString m_text2;
    QPointer<BrowserOptionsDialog> m_optionsDialog;
};
