#pragma once

class MessageBoxes;
class ProgramStarter;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace wiring {

struct LauncherControls {
    QMenu& mnueditores;
    QMenu& mnuGraficos;
    QMenu& mnuSonido;
    QMenu& mnuchat;
    QMenu& mnuSis;
    QMenu& mnuayuda;
    QPushButton& Command16;  // "Iexplore común"
};

struct LauncherServices {
    MessageBoxes& messages;
    ProgramStarter& programs;
};

// The two web entries of "Sob&re", built here and connected by the browser's wiring.
struct AboutWebEntries {
    QAction& mnupwv;
    QAction& mnuopina;
};

// The program menus and "Sob&re" with its about window.
AboutWebEntries installLauncher(const LauncherControls& controls, LauncherServices services, QWidget& owner);

}  // namespace wiring
