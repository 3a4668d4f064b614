#pragma once

#include "shell/wiring/LauncherWiring.h"

class BrowserCommands;
class FileDialogs;
class PanelStatusBar;
class QLineEdit;
class SettingsStore;
class ShellPort;

namespace wiring {

struct BrowserControls {
    QWidget& WebBrowser1;  // the place of the browser
    QLineEdit& Text1;
    PanelStatusBar& StatusBar1;
    QPushButton& Command5;
    QPushButton& atras;
    QPushButton& adelante;
    QPushButton& parar;
    QPushButton& actualizar;
    QPushButton& Command19;
    QPushButton& Command13;
    QPushButton& Command1;
    QPushButton& Command3;
    QPushButton& Command2;
    QPushButton& Command6;
    QAction& mniimagenesforma;
    QAction& mnuCargar;
};

struct BrowserServices {
    MessageBoxes& messages;
    FileDialogs& dialogs;
    ProgramStarter& programs;
    SettingsStore& settings;
};

// The browser in WebBrowser1 and every command that drives it, the "Sob&re" web entries included.
BrowserCommands& installBrowser(const BrowserControls& controls, BrowserServices services, ShellPort& shell,
                                const AboutWebEntries& about, QWidget& owner);

}  // namespace wiring
