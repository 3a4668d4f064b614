// Commands given while a picture loads, in the whole window: each acts on the picture shown
// when it is given, a load left behind never changes anything afterwards, and no message
// arrives late over another window. The slow picture waits at a gate until the test lets it go.
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "pictures/PictureDocument.h"
#include "platform/DirListBox.h"
#include "print/PrintCommands.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"
#include "viewer/NormalPicture.h"
#include "viewer/ViewerPanel.h"

#include <QAction>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString caption(const QString& path)
{
    return QStringLiteral("Nimbora -[") + path + QStringLiteral("]");
}

// A file dragged from a file manager and dropped on the window.
void dropFile(QWidget& window, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

// The window with a small picture shown; the big one (or the bad one) is what loads slowly.
struct Rig {
    Rig()
    {
        small = dir.filePath("small.bmp");
        big = dir.filePath("big.bmp");
        bad = dir.filePath("bad.jpg");
        other = dir.filePath("other.bmp");
        fixtures::save(fixtures::quadrants(64, 48), small, "BMP");
        fixtures::save(fixtures::quadrants(200, 100), big, "BMP");
        fixtures::save(fixtures::quadrants(30, 20), other, "BMP");
        fixtures::writeFile(bad, "not a picture");
        w = std::make_unique<frmViewer>(fakes.services(), QString(), nullptr, gate.decoder());
        fakes.dialogs.fileAnswers.enqueue(small);
        child<QPushButton>(*w, "cmdOpen").click();
        QTRY_COMPARE(w->windowTitle(), caption(small));
    }
    // Held decodes end first: the window's pool waits for its workers when it goes.
    ~Rig() { gate.releaseAll(); }

    // Opens `path` through the Open dialog; its decode waits at the gate.
    void openSlowly(const QString& path)
    {
        gate.hold(path);
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(*w, "cmdOpen").click();
        QTRY_VERIFY(gate.waiting(path));
    }
    // Lets `path`'s decode end and everything it would announce arrive.
    void finish(const QString& path)
    {
        gate.release(path);
        QVERIFY(w->pool().waitForIdle(10000));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    NormalPicture& normal() { return w->current(); }
    ExplorerPanel& explorer() { return child<ExplorerPanel>(*w, "explorerPanel"); }
    // A click on `name` in the explorer's file list of the rig's folder.
    void explorerClick(const QString& name)
    {
        child<QPushButton>(*w, "Command18").click();
        QVERIFY(explorer().Dir2->setPath(dir.path()));
        const auto items = explorer().File1->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        explorer().File1->setCurrentItem(items.first());
        emit explorer().File1->Click();
    }

    QTemporaryDir dir;
    GatedDecoder gate;
    FakeServices fakes;
    QString small, big, bad, other;
    std::unique_ptr<frmViewer> w;
};

}  // namespace

class TestLoadCommands : public QObject {
    Q_OBJECT
private slots:
    // The command is given while the big picture loads; its window (if it has one) is open while
    // the big picture's decode ends. What it acted on, and what the view shows after, are checked.
    void commandDuringLoad_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("bigShownAfter");
        QTest::newRow("Save As") << "save" << true;
        QTest::newRow("properties") << "properties" << true;
        QTest::newRow("print preview") << "print" << true;
        QTest::newRow("copy") << "copy" << true;
        QTest::newRow("Open, then Cancel") << "open-cancel" << false;
        QTest::newRow("Mini") << "mini" << false;
        QTest::newRow("Explora") << "explora" << false;
        QTest::newRow("Navega") << "navega" << false;
        QTest::newRow("close") << "close" << false;
        QTest::newRow("drop") << "drop" << false;
    }
    void commandDuringLoad()
    {
        QFETCH(QString, command);
        QFETCH(bool, bigShownAfter);
        Rig rig;
        frmViewer& w = *rig.w;
        rig.openSlowly(rig.big);
        // Nothing of the big picture is written before it is shown.
        QCOMPARE(child<QLineEdit>(w, "Textpropi").text(), rig.small);
        QCOMPARE(w.windowTitle(), caption(rig.small));
        const QString saved = rig.dir.filePath("saved.bmp");
        bool changedUnderWindow = false;
        const auto underWindow = [&] {
            rig.finish(rig.big);
            changedUnderWindow = w.windowTitle() != caption(rig.small) || rig.normal().file() != rig.small;
        };

        if (command == "save") {
            rig.fakes.dialogs.fileAnswers.enqueue(saved);
            rig.fakes.dialogs.whileOpen = underWindow;
            child<QPushButton>(w, "cmdSave").click();
            QCOMPARE(QImageReader(saved).size(), QSize(64, 48));
        } else if (command == "properties") {
            child<QAction>(w, "mnupropi").trigger();
            QCOMPARE(rig.fakes.shell.calls, QStringList{rig.small});
            rig.finish(rig.big);
        } else if (command == "print") {
            child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog&) { underWindow(); });
            child<QPushButton>(w, "cmdPrint").click();
        } else if (command == "copy") {
            child<QAction>(w, "mnuCopy").trigger();
            QCOMPARE(rig.fakes.clipboard.offered.value(2).size(), QSize(64, 48));
            rig.finish(rig.big);
        } else if (command == "open-cancel") {
            rig.fakes.dialogs.whileOpen = underWindow;
            child<QPushButton>(w, "cmdOpen").click();  // no answer queued: cancelled
        } else if (command == "mini") {
            child<QPushButton>(w, "Command17").click();
            rig.finish(rig.big);
        } else if (command == "explora") {
            child<QPushButton>(w, "Command18").click();
            rig.finish(rig.big);
        } else if (command == "navega") {
            child<QPushButton>(w, "Cmdnave").click();
            rig.finish(rig.big);
        } else if (command == "close") {
            child<QAction>(w, "mnuClose").trigger();
            rig.finish(rig.big);
        } else if (command == "drop") {
            dropFile(w, rig.other);
            QTRY_COMPARE(w.windowTitle(), caption(rig.other));
            rig.finish(rig.big);
            QCOMPARE(w.windowTitle(), caption(rig.other));
        }

        QVERIFY2(!changedUnderWindow, "the view changed under the command's window");
        QVERIFY(rig.fakes.messages.calls.isEmpty());
        if (bigShownAfter) {
            QTRY_COMPARE(w.windowTitle(), caption(rig.big));
            QCOMPARE(rig.normal().naturalWidth(), 200.0f);
        } else {
            QVERIFY(rig.normal().file() != rig.big);
            QVERIFY(!w.windowTitle().contains(rig.big));
        }
    }

    // A load's failure is told only once the window over it has closed.
    void failureWaitsForTheWindowOverIt()
    {
        Rig rig;
        rig.openSlowly(rig.bad);
        int toldUnderPreview = -1;
        child<PrintCommands>(*rig.w, "printCommands").setModalRunner([&](QDialog&) {
            rig.finish(rig.bad);
            toldUnderPreview = int(rig.fakes.messages.calls.size());
        });
        child<QPushButton>(*rig.w, "cmdPrint").click();
        QCOMPARE(toldUnderPreview, 0);
        QTRY_COMPARE(rig.fakes.messages.calls.size(), 1);
        QVERIFY(rig.fakes.messages.calls.first().text.startsWith("No se pudo abrir la imagen " + rig.bad));
        QCOMPARE(rig.normal().file(), rig.small);
    }

    // The explorer's load belongs to the explorer: leaving it drops the load, which then names
    // nothing in the caption and tells no failure.
    void explorerLoadLeftBehind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("leave");
        QTest::newRow("slow file, then Navega") << "big.bmp"
                                                << "Cmdnave";
        QTest::newRow("failing file, then Mini") << "bad.jpg"
                                                 << "Command17";
        QTest::newRow("slow file, then Normal") << "big.bmp"
                                                << "Cmdnorm";
    }
    void explorerLoadLeftBehind()
    {
        QFETCH(QString, file);
        QFETCH(QString, leave);
        Rig rig;
        const QString path = rig.dir.filePath(file);
        rig.gate.hold(path);
        rig.explorerClick(file);
        QTRY_VERIFY(rig.gate.waiting(path));
        child<QPushButton>(*rig.w, leave.toLatin1().constData()).click();
        const QString before = rig.w->windowTitle();
        rig.finish(path);
        QCOMPARE(rig.w->windowTitle(), before);
        QVERIFY(rig.fakes.messages.calls.isEmpty());
        QVERIFY(!rig.explorer().model().shown() || rig.explorer().model().shown()->path() != path);
    }

    // A walk step in the window: its quick look lands (and the window's Normal switch with it),
    // and the whole picture of the step still follows.
    void aWalkStepsWholePictureFollowsItsQuickLook()
    {
        Rig rig;
        const QString wide = rig.dir.filePath("wide.bmp");  // after small.bmp in the folder's order
        fixtures::save(fixtures::quadrants(1600, 1200), wide, "BMP");
        rig.gate.holdWholeOnly();
        rig.gate.hold(wide);
        // Shown again so that its neighbour is read ahead while held.
        rig.fakes.dialogs.fileAnswers.enqueue(rig.small);
        child<QPushButton>(*rig.w, "cmdOpen").click();
        QTRY_VERIFY(rig.gate.waiting(wide));
        rig.w->findChild<ViewerPanel*>()->walk.Next();
        QTRY_COMPARE(rig.w->windowTitle(), caption(wide));
        QVERIFY(rig.normal().isQuickLook());
        rig.finish(wide);
        QTRY_VERIFY(!rig.normal().isQuickLook());
        QCOMPARE(rig.normal().picture().size(), QSize(1600, 1200));
    }

    // A drop during the explorer's load: the dropped picture is shown, and the explorer's late
    // picture does not rename the window.
    void dropDuringExplorerLoad()
    {
        Rig rig;
        rig.gate.hold(rig.big);
        rig.explorerClick("big.bmp");
        QTRY_VERIFY(rig.gate.waiting(rig.big));
        dropFile(*rig.w, rig.other);
        QTRY_COMPARE(rig.w->windowTitle(), caption(rig.other));
        rig.finish(rig.big);
        QCOMPARE(rig.w->windowTitle(), caption(rig.other));
    }
};

QTEST_MAIN(TestLoadCommands)
#include "tst_load_commands.moc"
