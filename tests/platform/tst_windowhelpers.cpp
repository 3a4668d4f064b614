// The popup menu's bold default entry, on a menu that the menu bar also shows.
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

class WindowHelpersTest : public QObject {
    Q_OBJECT
private slots:
    // Two rows: the menu starts with no default action, or with another entry as its default, so
    // restoring the earlier default is checked in both cases.
    void popupDefaultIsBoldOnlyWhileItShows_data()
    {
        QTest::addColumn<bool>("menuHadDefault");
        QTest::newRow("no default before") << false;
        QTest::newRow("another default before") << true;
    }
    void popupDefaultIsBoldOnlyWhileItShows()
    {
        QFETCH(bool, menuHadDefault);
        QMenuBar bar;
        QMenu* views = bar.addMenu(QStringLiteral("&Vistas"));
        QAction* other = views->addAction(QStringLiteral("&Miniaturas"));
        QAction* full = views->addAction(QStringLiteral("Ver en pantalla completa"));
        if (menuHadDefault)
            views->setDefaultAction(other);
        QAction* const before = views->defaultAction();

        bool boldWhileShown = false;
        QAction* defaultWhileShown = nullptr;
        // Runs on the first event-loop pass after the popup opens, records what is showing, then
        // closes the menu. The asserts below rely on popupMenu returning only after that.
        QTimer::singleShot(0, views, [&] {
            boldWhileShown = full->font().bold();
            defaultWhileShown = views->defaultAction();
            views->close();
        });
        windows::popupMenu(views, full, QPoint(10, 10));

        QVERIFY(boldWhileShown);
        QCOMPARE(defaultWhileShown, full);
        // Once the menu closes, the entry is no longer bold and the menu's default is again what
        // it was before: null, or the other entry.
        QVERIFY(!full->font().bold());
        QCOMPARE(views->defaultAction(), before);
    }
};

QTEST_MAIN(WindowHelpersTest)
#include "tst_windowhelpers.moc"
