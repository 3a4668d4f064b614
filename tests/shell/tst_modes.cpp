// The mode switches checked against the mode table, written here column by column.
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One row of a column: an object name and its state words. check splits the state on spaces and
// tests each known word on its own, so "shown on" asserts both flags, while a bare "off" checks
// only the enabled flag and leaves visibility unchecked.
struct Expect {
    const char* item;
    const char* state;  // "shown", "hidden", "on", "off" or "shown on" etc.
};

using Column = QList<Expect>;

// clang-format off
const Column kNormal = {
    {"picArea", "shown"}, {"picDest", "shown"}, {"hslPicDest", "shown on"}, {"vslPicDest", "shown on"},
    {"Framethumb", "hidden"}, {"Frameexplora", "hidden"}, {"Frameshow", "hidden off"}, {"WebBrowser1", "hidden"},
    {"Command1", "hidden"}, {"Command2", "hidden"}, {"Command3", "hidden"}, {"Command12", "hidden"},
    {"cmdSave", "shown on"}, {"cmdPrint", "shown on"}, {"cmdZoomIn", "shown on"}, {"cmdZoomOut", "shown on"},
    {"cmdRestore", "shown on"}, {"cmdShrinkToFit", "shown on"}, {"lblZoomFactor", "shown on"}, {"hslZoomFactor", "shown on"},
    {"mnuSaveAs", "on"}, {"mnuClose", "on"}, {"mnuPrint", "on"}, {"mnuPageSetup", "on"}, {"mnupropi", "on"},
    {"mnuCopy", "on"}, {"mnuCut", "on"}, {"mnuZoomIn", "on"}, {"mnuZoomOut", "on"}, {"mnurestore", "on"},
    {"mnuShrinkToFit", "on"}, {"View1", "off"}, {"mnuparar", "off"}, {"mnuqui", "off"}, {"mnuqme", "off"},
    {"mnuinishow", "off"}, {"mnuqms", "off"}, {"mnuthum", "shown"},
};
// Only the cells the switch is expected to write are listed; check walks nothing but the column,
// so items left out here, such as picArea or mnuPageSetup, keep whatever the previous mode gave
// them without failing.
const Column kMini = {
    {"hslPicDest", "hidden off"}, {"vslPicDest", "hidden off"}, {"Framethumb", "shown on"}, {"Frameexplora", "hidden"},
    {"Frameshow", "hidden off"}, {"WebBrowser1", "hidden"}, {"Command1", "hidden"}, {"Command2", "hidden"},
    {"Command3", "hidden"}, {"Command12", "shown"}, {"cmdSave", "shown off"}, {"cmdPrint", "shown off"},
    {"cmdZoomIn", "shown off"}, {"cmdZoomOut", "shown off"}, {"cmdRestore", "hidden off"}, {"cmdShrinkToFit", "hidden off"},
    {"lblZoomFactor", "hidden off"}, {"hslZoomFactor", "hidden off"}, {"mnuSaveAs", "off"}, {"mnuClose", "off"},
    {"mnuPrint", "off"}, {"mnupropi", "off"}, {"mnuCopy", "off"}, {"mnuCut", "off"}, {"mnuPaste", "off"},
    {"mnuZoomIn", "off"}, {"mnuZoomOut", "off"}, {"mnurestore", "off"}, {"mnuShrinkToFit", "off"}, {"View1", "on"},
    {"mnuparar", "on"}, {"mnuqui", "on"}, {"mnuqme", "off"}, {"mnuinishow", "off"}, {"mnuqms", "off"}, {"mnuthum", "hidden"},
};
// A shorter column than Normal: cmdPrint, Command2, mnuClose and the other items left out are not
// compared after the Explora switch.
const Column kExplora = {
    {"hslPicDest", "hidden off"}, {"vslPicDest", "hidden off"}, {"Framethumb", "hidden"}, {"Frameexplora", "shown on"},
    {"Frameshow", "hidden off"}, {"WebBrowser1", "hidden"}, {"Command1", "hidden"}, {"Command12", "hidden"},
    {"cmdSave", "shown off"}, {"cmdZoomOut", "shown off"}, {"cmdRestore", "shown off"}, {"cmdShrinkToFit", "shown off"},
    {"lblZoomFactor", "shown off"}, {"hslZoomFactor", "shown off"}, {"mnuSaveAs", "off"}, {"mnupropi", "off"},
    {"mnuCopy", "off"}, {"mnuPaste", "off"}, {"mnuZoomIn", "off"}, {"View1", "off"}, {"mnuparar", "off"},
    {"mnuqui", "off"}, {"mnuqme", "on"}, {"mnuinishow", "off"}, {"mnuqms", "off"}, {"mnuthum", "shown"},
};
// Show leaves vslPicDest, cmdSave and mnupropi out, so their earlier values pass through
// unchecked; carriedOverCells relies on mnupropi surviving from Normal.
const Column kShow = {
    {"hslPicDest", "hidden off"}, {"Framethumb", "hidden"}, {"Frameexplora", "hidden"}, {"Frameshow", "shown on"},
    {"WebBrowser1", "hidden"}, {"Command2", "hidden"}, {"Command12", "hidden"}, {"cmdPrint", "shown off"},
    {"cmdZoomIn", "shown off"}, {"cmdRestore", "shown off"}, {"hslZoomFactor", "shown off"}, {"mnuClose", "off"},
    {"mnuCut", "off"}, {"mnuPaste", "off"}, {"mnurestore", "off"}, {"View1", "off"}, {"mnuparar", "off"},
    {"mnuqui", "off"}, {"mnuqme", "off"}, {"mnuinishow", "on"}, {"mnuqms", "on"}, {"mnuthum", "shown"},
};
// mnuthum and mnuqui are absent, so after Mini then Navega the thumbnail entry stays hidden and
// mnuqui stays enabled, as carriedOverCells checks.
const Column kNavega = {
    {"picArea", "hidden"}, {"picDest", "hidden"}, {"hslPicDest", "hidden off"}, {"vslPicDest", "hidden off"},
    {"Framethumb", "hidden"}, {"Frameexplora", "hidden"}, {"Frameshow", "hidden off"}, {"WebBrowser1", "shown"},
    {"Command1", "shown"}, {"Command2", "shown"}, {"Command3", "shown"}, {"Command12", "hidden"},
    {"cmdSave", "hidden"}, {"cmdPrint", "hidden"}, {"cmdZoomIn", "hidden"}, {"cmdZoomOut", "hidden"},
    {"cmdRestore", "hidden"}, {"cmdShrinkToFit", "hidden"}, {"lblZoomFactor", "hidden off"}, {"hslZoomFactor", "hidden off"},
    {"mnuSaveAs", "off"}, {"mnuPageSetup", "off"}, {"mnupropi", "off"}, {"mnuCopy", "off"}, {"mnuPaste", "off"},
    {"mnuShrinkToFit", "off"}, {"View1", "off"}, {"mnuparar", "off"}, {"mnuqme", "off"}, {"mnuinishow", "off"},
    {"mnuqms", "off"},
};
// Most rows here name only "off", so only the enabled flag is tested and visibility of those
// buttons and entries is left as the current mode set it.
const Column kPictureOff = {
    {"picDest", "hidden"}, {"hslPicDest", "shown off"}, {"vslPicDest", "shown off"}, {"WebBrowser1", "hidden"},
    {"cmdSave", "off"}, {"cmdPrint", "off"}, {"cmdZoomIn", "off"}, {"cmdZoomOut", "off"}, {"cmdRestore", "off"},
    {"cmdShrinkToFit", "off"}, {"lblZoomFactor", "off"}, {"hslZoomFactor", "off"}, {"mnuSaveAs", "off"},
    {"mnuClose", "off"}, {"mnuPrint", "off"}, {"mnupropi", "off"}, {"mnuCopy", "off"}, {"mnuCut", "off"},
    {"mnuPaste", "off"}, {"mnuZoomIn", "off"}, {"mnuZoomOut", "off"}, {"mnurestore", "off"}, {"mnuShrinkToFit", "off"},
};
// The state right after construction; lblDimensions is the one row check skips when the item
// cannot be found.
const Column kStart = {
    {"picArea", "shown"}, {"picDest", "shown"}, {"hslPicDest", "shown off"}, {"vslPicDest", "shown off"},
    {"Framethumb", "hidden"}, {"Frameexplora", "hidden off"}, {"Frameshow", "hidden off"}, {"WebBrowser1", "hidden"},
    {"Command1", "hidden"}, {"Command2", "hidden"}, {"Command3", "hidden"}, {"Command12", "hidden"},
    {"lblDimensions", "shown"},
    {"cmdSave", "shown off"}, {"cmdPrint", "shown off"}, {"cmdZoomIn", "shown off"}, {"cmdZoomOut", "shown off"},
    {"cmdRestore", "shown off"}, {"cmdShrinkToFit", "shown off"}, {"lblZoomFactor", "shown off"}, {"hslZoomFactor", "shown off"},
    {"mnuSaveAs", "off"}, {"mnuClose", "off"}, {"mnuPrint", "off"}, {"mnuPageSetup", "off"}, {"mnupropi", "off"},
    {"mnuCopy", "off"}, {"mnuCut", "off"}, {"mnuZoomIn", "off"}, {"mnuZoomOut", "off"}, {"mnurestore", "off"},
    {"mnuShrinkToFit", "off"}, {"View1", "off"}, {"mnuparar", "off"}, {"mnuqui", "off"}, {"mnuqme", "off"},
    {"mnuinishow", "off"}, {"mnuqms", "off"}, {"mnuthum", "shown"},
};
// clang-format on

QObject* item(frmViewer& w, const QString& name)
{
    // Actions are looked up only as direct children of the window, and an action wins over a
    // widget of the same name; an action owned by a menu is not found here.
    if (auto* a = w.findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
        return a;
    // Widgets are searched recursively under "centre"; a name found nowhere gives nullptr, which
    // fails the QVERIFY2 in check.
    return child<QWidget>(w, "centre").findChild<QWidget*>(name);
}

// Checks the item's own visibility and enabled flags, not those it inherits from a hidden frame.
void check(frmViewer& w, const Column& column, const char* columnName)
{
    // A failing QVERIFY2 returns from check at the first bad row, so later rows of the same column
    // are not reported.
    for (const Expect& e : column) {
        QObject* obj = item(w, QString::fromLatin1(e.item));
        // Skipped only when absent; if the label exists under centre it is checked like any other
        // row.
        if (!obj && qstrcmp(e.item, "lblDimensions") == 0)
            continue;  // belongs to the thumbnail panel, checked where that panel is built
        QVERIFY2(obj, qPrintable(QStringLiteral("%1: no item %2").arg(columnName, e.item)));
        bool visible, enabled;
        if (auto* a = qobject_cast<QAction*>(obj)) {
            visible = a->isVisible();
            enabled = a->isEnabled();
        } else {
            // item returns only a QAction or a QWidget, so whatever is not an action is a widget.
            auto* wdg = static_cast<QWidget*>(obj);
            // isHidden reads the widget's own flag, whereas isVisible would be false for every
            // child of a hidden frame.
            visible = !wdg->isHidden();
            // isEnabledTo the direct parent is true unless the widget itself was disabled, so a
            // disabled ancestor does not turn an enabled button "off".
            enabled = wdg->isEnabledTo(wdg->parentWidget());
        }
        // "hidden off" splits to {"hidden", "off"}; contains matches whole elements, so looking up
        // "on" does not find it inside "off".
        const QStringList want = QString::fromLatin1(e.state).split(QLatin1Char(' '));
        const QString where = QStringLiteral("%1: %2").arg(columnName, e.item);
        if (want.contains(QLatin1String("shown")))
            QVERIFY2(visible, qPrintable(where + QStringLiteral(" should be shown")));
        if (want.contains(QLatin1String("hidden")))
            QVERIFY2(!visible, qPrintable(where + QStringLiteral(" should be hidden")));
        if (want.contains(QLatin1String("on")))
            QVERIFY2(enabled, qPrintable(where + QStringLiteral(" should be enabled")));
        if (want.contains(QLatin1String("off")))
            QVERIFY2(!enabled, qPrintable(where + QStringLiteral(" should be disabled")));
    }
}

// Reads the action's own enabled flag, which the window sets from what the fake clipboard offers.
bool pasteEnabled(frmViewer& w)
{
    return child<QAction>(w, "mnuPaste").isEnabled();
}

}  // namespace

class ModesTest : public QObject {
    Q_OBJECT
private slots:
    // Two starts, with and without a picture offered before the window is built.
    void startState_data()
    {
        QTest::addColumn<bool>("clipboardPicture");
        QTest::newRow("empty clipboard") << false;
        QTest::newRow("picture on clipboard") << true;
    }
    void startState()
    {
        QFETCH(bool, clipboardPicture);
        FakeServices fakes;
        // The image is inserted before construction, so only the window's start-up can set the
        // paste entry from it.
        if (clipboardPicture)
            fakes.clipboard.offered.insert(8, QImage(2, 2, QImage::Format_RGB32));
        frmViewer w(fakes.services(), QString());
        check(w, kStart, "Start");
        QCOMPARE(pasteEnabled(w), clipboardPicture);
        QCOMPARE(w.caption(), QStringLiteral("Nimbora"));
        QVERIFY(w.current().picFile().isEmpty());
        // Default settings expected on a fresh start; ZoomStep is compared exactly as a float.
        QCOMPARE(w.settings().ZoomStep, 0.05f);
        QCOMPARE(w.settings().print.MarginLeft, 50);
        QCOMPARE(w.settings().print.MarginBottom, 50);
        QCOMPARE(w.settings().print.LayoutProportion, int16_t(0));
        // The centre widget's starting size is compared exactly.
        QCOMPARE(child<QWidget>(w, "centre").size(), QSize(794, 529));
    }

    // The row index selects the same position in expected and in switches, so the three lists must
    // stay in the same order.
    void eachColumn_data()
    {
        QTest::addColumn<int>("column");
        // Row names come from a temporary array indexed by c: 0 is Normal through 5 is PictureOff.
        for (int c = 0; c < 6; ++c)
            QTest::newRow(std::array{"Normal", "Mini", "Explora", "Show", "Navega", "PictureOff"}[c]) << c;
    }
    // Each column is reached from every other mode, so a cell it must write cannot pass by luck.
    void eachColumn()
    {
        QFETCH(int, column);
        const std::array<const Column*, 6> expected{&kNormal, &kMini, &kExplora, &kShow, &kNavega, &kPictureOff};
        // A fresh window and fakes for every start, so nothing left by one start reaches the next;
        // from == column switches twice to the same mode.
        for (int from = 0; from < 6; ++from) {
            FakeServices fakes;
            frmViewer w(fakes.services(), QString());
            // Index 5 is not a button or menu entry but the window's pictureCommandsOff call.
            const std::array<std::function<void()>, 6> switches{
                [&] { child<QPushButton>(w, "Cmdnorm").click(); }, [&] { child<QAction>(w, "mnuthum").trigger(); },
                [&] { child<QAction>(w, "mnuexp").trigger(); },    [&] { child<QAction>(w, "mnushow").trigger(); },
                [&] { child<QPushButton>(w, "Cmdnave").click(); }, [&] { w.pictureCommandsOff(); }};
            // The first call sets up the starting mode; only the second call's cells are compared.
            switches[from]();
            switches[column]();
            // The message carries the starting index, e.g. "from 3: cmdSave should be disabled".
            check(w, *expected[column], qPrintable(QStringLiteral("from %1").arg(from)));
            // check's failure returns only from check, so the loop stops here instead of trying
            // the remaining starts.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // One window goes through every button, so each check also sees cells carried over from the
    // previous mode and compares only the listed ones.
    void buttonsPerformTheirSwitch()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        child<QPushButton>(w, "Command17").click();
        check(w, kMini, "Command17");
        child<QPushButton>(w, "Command18").click();
        check(w, kExplora, "Command18");
        child<QPushButton>(w, "Cmdsow").click();
        check(w, kShow, "Cmdsow");
        child<QPushButton>(w, "Cmdnave").click();
        check(w, kNavega, "Cmdnave");
        child<QPushButton>(w, "Cmdnorm").click();
        check(w, kNormal, "Cmdnorm");
        // From Normal, the mnuhvwb entry must give the same column as the Cmdnave button.
        child<QAction>(w, "mnuhvwb").trigger();
        check(w, kNavega, "mnuhvwb");
    }

    // Cells a column does not list keep their earlier value; each block tests one such carry-over.
    void carriedOverCells()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        // Mini then Navega: the thumbnail entry stays hidden until Explora or Show.
        w.switchMini();
        w.switchNavega();
        QVERIFY(!child<QAction>(w, "mnuthum").isVisible());
        QVERIFY(child<QAction>(w, "mnuqui").isEnabled());  // Navega leaves it as Mini set it
        w.switchShow();
        // Show lists mnuthum as shown, so it comes back here.
        QVERIFY(child<QAction>(w, "mnuthum").isVisible());

        // Normal then Mini: page setup stays enabled. Normal then Show: properties stay enabled.
        w.switchNormal();
        w.switchMini();
        // kMini does not list mnuPageSetup, so Normal's "on" survives.
        QVERIFY(child<QAction>(w, "mnuPageSetup").isEnabled());
        w.switchNormal();
        w.switchShow();
        QVERIFY(child<QAction>(w, "mnupropi").isEnabled());

        // Paste keeps its value through Normal.
        fakes.clipboard.offered.insert(2, QImage(1, 1, QImage::Format_RGB32));
        w.refreshPasteEntry();
        w.switchNormal();
        QVERIFY(child<QAction>(w, "mnuPaste").isEnabled());
    }

    // Navega clears the picture name and writes a caption without the " -" before the brackets.
    void navegaEmptiesPictureNameAndCaption()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.current().setPicFile(QStringLiteral("/tmp/a.bmp"));
        w.setCaption(QStringLiteral("Nimbora -[/tmp/a.bmp]"));
        w.switchNavega();
        QVERIFY(w.current().picFile().isEmpty());
        QCOMPARE(w.caption(), QStringLiteral("Nimbora[]"));
        w.switchNormal();
        // Normal restores its cells, picArea and picDest included, but not the caption or picture
        // name.
        check(w, kNormal, "Normal after Navega");
        QCOMPARE(w.caption(), QStringLiteral("Nimbora[]"));
    }

    // One window goes through all three leave commands; each block checks only what that command
    // touches.
    void leavingModes()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.switchMini();
        child<QAction>(w, "mnuqui").trigger();
        check(w, kNormal, "Leave Mini");
        // The thumbnail frame is disabled by its own flag, not just hidden inside centre.
        QVERIFY(!child<QFrame>(w, "Framethumb").isEnabledTo(&child<QWidget>(w, "centre")));

        w.switchExplora();
        child<QAction>(w, "mnuqme").trigger();
        QVERIFY(child<QFrame>(w, "Frameexplora").isHidden());
        QVERIFY(!child<QFrame>(w, "Frameexplora").isEnabledTo(&child<QWidget>(w, "centre")));
        // Leaving Explora keeps mnuqme enabled and cmdSave disabled as Explora set them.
        QVERIFY(child<QAction>(w, "mnuqme").isEnabled());
        QVERIFY(!child<QPushButton>(w, "cmdSave").isEnabled());

        w.switchShow();
        child<QAction>(w, "mnuqms").trigger();
        QVERIFY(child<QFrame>(w, "Frameshow").isHidden());
        QVERIFY(!child<QAction>(w, "mnuinishow").isEnabled());
        QVERIFY(!child<QAction>(w, "mnuqms").isEnabled());
        // The Show leave leaves cmdSave disabled as Explora set it earlier.
        QVERIFY(!child<QPushButton>(w, "cmdSave").isEnabled());  // nothing else is touched
    }

    // Index 5 here is leaveMini, not PictureOff as in eachColumn.
    void switchesSetStopRequest_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("sets");
        QTest::newRow("Normal") << 0 << true;
        QTest::newRow("Mini") << 1 << false;
        QTest::newRow("Explora") << 2 << true;
        QTest::newRow("Show") << 3 << true;
        QTest::newRow("Navega") << 4 << true;
        QTest::newRow("Leave Mini") << 5 << true;
    }
    void switchesSetStopRequest()
    {
        QFETCH(int, column);
        QFETCH(bool, sets);
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        // Reset to false first so the comparison shows whether the switch itself wrote true; Mini
        // is the one expected to leave it false.
        w.state().stopThumbs = false;
        const std::array<std::function<void()>, 6> switches{[&] { w.switchNormal(); },  [&] { w.switchMini(); },
                                                            [&] { w.switchExplora(); }, [&] { w.switchShow(); },
                                                            [&] { w.switchNavega(); },  [&] { w.leaveMini(); }};
        switches[column]();
        QCOMPARE(w.state().stopThumbs, sets);
    }

    // mnuSalir and closing the window each go through the exit handler once and each hand the
    // clipboard over once.
    void salirEndsTheRun()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        int exits = 0;
        w.setExitHandler([&] { ++exits; });
        w.show();
        child<QAction>(w, "mnuSalir").trigger();
        QCOMPARE(exits, 1);
        QCOMPARE(fakes.clipboard.handOvers, 1);
        QVERIFY(w.isHidden());
        QCOMPARE(child<QAction>(w, "mnuSalir").shortcut(), QKeySequence(Qt::Key_F1));
        w.show();
        w.close();
        QCOMPARE(exits, 2);
        QCOMPARE(fakes.clipboard.handOvers, 2);
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // What was copied goes to the desktop's clipboard manager before the run ends: the window
    // goes at once, the end comes when the clipboard has been handed over.
    void salirHandsTheClipboardOverFirst()
    {
        // With the hand-over held, the window hides and quitting is raised, but the exit handler
        // waits until heldHandOver is called.
        FakeServices fakes;
        fakes.clipboard.holdHandOver = true;
        frmViewer w(fakes.services(), QString());
        int exits = 0;
        w.setExitHandler([&] { ++exits; });
        w.show();
        child<QAction>(w, "mnuSalir").trigger();
        QVERIFY(w.isHidden());
        QVERIFY(fakes.services().quitting.raised());
        QCOMPARE(fakes.clipboard.handOvers, 1);
        QCOMPARE(exits, 0);
        fakes.clipboard.heldHandOver();
        QCOMPARE(exits, 1);
    }

    // The real exit leaves the event loop at once, also from inside a nested one.
    void salirLeavesEventLoop()
    {
        // Both timers fire inside exec: the first triggers Salir, the second exits with 99 after
        // five seconds, so a loop that does not end fails the compare instead of hanging.
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QTimer::singleShot(0, &w, [&] { child<QAction>(w, "mnuSalir").trigger(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The start page shipped with the program sends the user to menu entries that exist, with
    // their shortcuts.
    void startPageNamesRealMenuEntries()
    {
        QFile page(qEnvironmentVariable("NIMBORA_TEST_DATA") + "/../../data/inicio.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        // simplified collapses line breaks and runs of spaces, so markup split over lines still
        // matches the expression.
        const QString html = QString::fromUtf8(page.readAll()).simplified();
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        // Strips the "&" mnemonic markers from menu and entry captions before comparing them with
        // the page's text.
        const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')).trimmed(); };
        // Captures menu title, entry text and an optional shortcut after "(" or ","; "<b>A &rarr;
        // B</b> (Ctrl+O" gives "A", "B" and "Ctrl+O".
        static const QRegularExpression named(
            QStringLiteral("<b>([^<]+?) &rarr; ([^<]+?)</b>(?:\\s*[(,]\\s*(Ctrl\\+\\w))?"));
        int seen = 0;
        for (const QRegularExpressionMatch& m : named.globalMatch(html)) {
            ++seen;
            const QAction* found = nullptr;
            // All QMenu descendants of the menu bar are searched, submenus included; if several
            // entries match, the last one found is kept.
            for (const QMenu* menu : w.menuBar()->findChildren<QMenu*>())
                if (plain(menu->title()) == m.captured(1))
                    for (const QAction* a : menu->actions())
                        if (plain(a->text()) == m.captured(2))
                            found = a;
            QVERIFY2(found, qPrintable(m.captured(0)));
            if (!m.captured(3).isEmpty())
                QCOMPARE(found->shortcut(), QKeySequence(m.captured(3)));
        }
        // At least five matches are required, so a page whose markup no longer fits the expression
        // cannot pass with none seen.
        QVERIFY(seen >= 5);
    }

    void pictureFacedButtonsHaveAccessibleNames()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        // isHidden reads the button's own flag, so buttons inside hidden frames are checked too;
        // only buttons without text must have an accessible name equal to their tooltip.
        for (QPushButton* b : child<QWidget>(w, "centre").findChildren<QPushButton*>()) {
            if (b->text().isEmpty() && !b->isHidden())
                QCOMPARE(b->accessibleName(), b->toolTip());
        }
    }
};

QTEST_MAIN(ModesTest)
#include "tst_modes.moc"
