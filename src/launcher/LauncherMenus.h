#pragma once

#include "launcher/Launcher.h"

#include <QHash>
#include <QObject>

class QAbstractButton;
class QMenu;

// Fills the launcher menus with one entry per row and connects entries and the button to the
// launcher. Entries are never disabled or hidden by anything else.
class LauncherMenus : public QObject {
    Q_OBJECT
public:
    // menus: objectName -> menu; button: the browser row's "Iexplore común".
    LauncherMenus(MessageBoxes& messages, ProgramStarter& programs, const QHash<QString, QMenu*>& menus,
                  QAbstractButton* button, QObject* actionOwner, Launcher::ProgramFinder finder = {});

private:
    Launcher m_launcher;
};
