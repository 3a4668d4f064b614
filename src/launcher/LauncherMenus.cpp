/*
 * Walks the launcher rows in order. A row without a menu is attached only to the given button, and
 * only when the button's objectName equals the row's name. A row with a menu gets an action owned
 * by actionOwner, placed in the named menu; an unknown menu name skips the row. Every connection
 * runs the one shared Launcher.
 */
#include "launcher/LauncherMenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

LauncherMenus::LauncherMenus(MessageBoxes& messages, ProgramStarter& programs, const QHash<QString, QMenu*>& menus,
                             QAbstractButton* button, QObject* actionOwner, Launcher::ProgramFinder finder)
    : QObject(actionOwner), m_launcher(messages, programs, std::move(finder))
{
    for (const LauncherRow& row : launcherRows()) {
        const LauncherRow* r = &row;  // rows live for the whole run
        // A row's menu of "" converts to an empty string, which marks a button row.
        if (QString::fromLatin1(row.menu).isEmpty()) {
            if (button && button->objectName() == QLatin1String(row.name))
                connect(button, &QAbstractButton::clicked, this, [this, r] { m_launcher.run(*r); });
            continue;
        }
        QMenu* menu = menus.value(QString::fromLatin1(row.menu));
        if (!menu)
            continue;
        if (row.separatorBefore)
            menu->addSeparator();
        auto* action = new QAction(row.caption, actionOwner);
        action->setObjectName(QString::fromUtf8(row.name));
        action->setShortcut(row.shortcut);
        // WindowShortcut limits each key sequence to the window that holds actionOwner's actions.
        action->setShortcutContext(Qt::WindowShortcut);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, r] { m_launcher.run(*r); });
    }
}
