#include "shell/frmViewer.h"

#include "launcher/Formcreador.h"
#include "launcher/LauncherMenus.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

void frmViewer::installLauncher()
{
    const QHash<QString, QMenu*> menus{{QStringLiteral("mnueditores"), mnueditores},
                                       {QStringLiteral("mnuGraficos"), mnuGraficos},
                                       {QStringLiteral("mnuSonido"), mnuSonido},
                                       {QStringLiteral("mnuchat"), mnuchat},
                                       {QStringLiteral("mnuSis"), mnuSis}};
    new LauncherMenus(services.messages, services.programs, menus, Command16, this);

    // "Sob&re": the two web entries (the browser connects them), then the about window.
    auto entry = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        mnuayuda->addAction(a);
        return a;
    };
    entry("mnupwv", QStringLiteral("Pagina Web Nimbora"));
    entry("mnuopina", QStringLiteral("O&pina sobre Nimbora"));
    mnuayuda->addSeparator()->setObjectName(QStringLiteral("mnubreak8"));
    QAction* mnucrea = entry("mnucrea", QStringLiteral("&Creador Nimbora"));
    connect(mnucrea, &QAction::triggered, this, [this] {
        // Discarded when it closes; each opening starts afresh.
        Formcreador about(services.programs, this);
        windows::showModal(&about, this);
    });
}
