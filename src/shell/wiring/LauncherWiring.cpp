/*
 * Fills the program menus and the help menu. A table of menus keyed by name goes to a
 * LauncherMenus object, and the Command16 button goes with it. The help menu then gets two web
 * entries, a separator and the creator entry, in that order. The two web entries are returned
 * without connections for other wiring to connect.
 */
#include "shell/wiring/LauncherWiring.h"

#include "launcher/Formcreador.h"
#include "launcher/LauncherMenus.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPushButton>

wiring::AboutWebEntries wiring::installLauncher(const LauncherControls& controls, LauncherServices services,
                                                QWidget& owner)
{
    // Each key is the same text as the field name of its menu.
    const QHash<QString, QMenu*> menus{{QStringLiteral("mnueditores"), &controls.mnueditores},
                                       {QStringLiteral("mnuGraficos"), &controls.mnuGraficos},
                                       {QStringLiteral("mnuSonido"), &controls.mnuSonido},
                                       {QStringLiteral("mnuchat"), &controls.mnuchat},
                                       {QStringLiteral("mnuSis"), &controls.mnuSis}};
    // The pointer is not kept here; owner is passed as its parent.
    new LauncherMenus(services.messages, services.programs, menus, &controls.Command16, &owner);

    // "Sob&re": the two web entries, then the about window.
    QMenu& help = controls.mnuayuda;
    // Each call makes an action parented to owner, names it and appends it to the help menu, so
    // the call order below sets the menu order.
    auto entry = [&owner, &help](const char* name, const QString& caption) -> QAction& {
        auto* a = new QAction(caption, &owner);
        a->setObjectName(QString::fromLatin1(name));
        help.addAction(a);
        return *a;
    };
    QAction& mnupwv = entry("mnupwv", QStringLiteral("Pagina Web Nimbora"));
    QAction& mnuopina = entry("mnuopina", QStringLiteral("O&pina sobre Nimbora"));
    help.addSeparator()->setObjectName(QStringLiteral("mnubreak8"));
    QAction& mnucrea = entry("mnucrea", QStringLiteral("&Creador Nimbora"));
    // The init-capture binds to the ProgramStarter itself, not to the by-value services parameter,
    // so it stays valid after this function returns.
    QObject::connect(&mnucrea, &QAction::triggered, &owner, [&programs = services.programs, &owner] {
        // Discarded when it closes; each opening starts afresh.
        Formcreador about(programs, &owner);
        windows::showModal(&about, &owner);
    });
    // Both actions are owned by owner; the caller gets references to connect.
    return {mnupwv, mnuopina};
}
