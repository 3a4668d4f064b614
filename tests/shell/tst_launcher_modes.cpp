// The launcher entries, the player buttons and "Sob&re" as the main window wires them.
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

class LauncherModesTest : public QObject {
    Q_OBJECT
private slots:
    // Collects every non-separator action of the five launcher menus and expects 29. It then runs
    // nine mode changes one after another on the same window, and after each one checks that all
    // 29 and Command16 are still enabled and visible.
    void launcherEntriesStayEnabledInEveryMode()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QList<QAction*> entries;
        for (QMenu* menu : {&child<QMenu>(w, "mnueditores"), &child<QMenu>(w, "mnuGraficos"),
                            &child<QMenu>(w, "mnuSonido"), &child<QMenu>(w, "mnuchat"), &child<QMenu>(w, "mnuSis")})
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    entries << a;
        QCOMPARE(entries.size(), 29);
        const std::array<std::function<void()>, 9> switches{
            [&] { w.switchNormal(); }, [&] { w.switchMini(); },   [&] { w.switchExplora(); },
            [&] { w.switchShow(); },   [&] { w.switchNavega(); }, [&] { w.pictureCommandsOff(); },
            [&] { w.leaveMini(); },    [&] { w.leaveExplora(); }, [&] { w.leaveShow(); }};
        // Each change acts on the state the one before left, so the checks cover this sequence
        // rather than each mode from a fresh window.
        for (const auto& change : switches) {
            change();
            for (QAction* a : entries)
                QVERIFY2(a->isEnabled() && a->isVisible(), qPrintable(a->objectName()));
            QVERIFY(child<QPushButton>(w, "Command16").isEnabled() && !child<QPushButton>(w, "Command16").isHidden());
        }
    }

    // Reads the help menu as "name=text" items with "-" for a separator, so the comparison covers
    // order, names, captions and separator place.
    void aboutMenuInOrder()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QStringList got;
        for (QAction* a : child<QMenu>(w, "mnuayuda").actions())
            got << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
        QCOMPARE(
            got,
            (QStringList{QStringLiteral("mnupwv=Pagina Web Nimbora"), QStringLiteral("mnuopina=O&pina sobre Nimbora"),
                         QStringLiteral("-"), QStringLiteral("mnucrea=&Creador Nimbora")}));
    }

    // With Cancel queued as the fake's answer, Command16 only asks a question titled "Pregunta"
    // and launches no program.
    void iexploreButtonAsksFirst()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        fakes.messages.answers.enqueue(msgbox::kCancel);
        child<QPushButton>(w, "Command16").click();
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.calls.first().title, QStringLiteral("Pregunta"));
        QVERIFY(fakes.programs.calls.isEmpty());
    }
};

// Runs each private slot in the order declared.
QTEST_MAIN(LauncherModesTest)
#include "tst_launcher_modes.moc"
