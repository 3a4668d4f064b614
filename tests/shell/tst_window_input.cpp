// What a person does without the menus: keys that walk through the picture's folder, the
// wheel over the pictures, and files dropped on the window, all sent to the window as events.
#include "ViewerWaits.h"
#include "browse/ExplorerPanel.h"
#include "browse/ExplorerPreview.h"
#include "browse/FramethumbPanel.h"
#include "platform/DirListBox.h"
#include "platform/FileListBox.h"
#include "platform/PanelStatusBar.h"
#include "platform/PictureBox.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

QString status(const frmViewer& w)
{
    return child<QLabel>(w, "lblStatus").text();
}

QString caption(const QString& path)
{
    return QStringLiteral("Nimbora -[") + path + QStringLiteral("]");
}

// A key as the keyboard sends it: to whatever has the focus.
void press(QWidget& window, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, key);
    waitForPicture(window);
}

void wheel(QWidget& over, QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}, QPoint pixelDelta = {})
{
    QWheelEvent event(at, over.mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&over, &event);
}

struct Dropped {
    bool entered;
    bool dropped;
    Qt::DropAction action;
};

// A drag over the window that ends in a drop, as a file manager makes one (copy or move).
Dropped drop(QWidget& window, QMimeData& data)
{
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(200, 200), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent dropEvent(QPointF(200, 200), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropEvent);
    return {enter.isAccepted(), dropEvent.isAccepted(), dropEvent.dropAction()};
}

QMimeData* files(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// The main window shown and active, so its shortcuts hear the keys.
struct Window {
    Window() : w(fakes.services(), QString())
    {
        w.show();
        w.activateWindow();
    }
    void open(const QString& path)
    {
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(w, "cmdOpen").click();
        waitForPicture(w);
    }
    FakeServices fakes;
    frmViewer w;
};

}  // namespace

class TestWindowInput : public QObject {
    Q_OBJECT
private slots:
    // The folder's pictures in the explorer's order (digits by value, case aside), one that does
    // not load stepped over and named, nothing at either end. Each is shown as Open shows it.
    void keysWalkThroughTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath("p1.bmp"), "BMP"));
        QVERIFY(fixtures::writeFile(dir.filePath("p2.bmp"), "not a picture"));
        QVERIFY(fixtures::save(fixtures::quadrants(32, 24), dir.filePath("P3.jpg"), "jpeg"));
        QVERIFY(fixtures::save(fixtures::quadrants(16, 12), dir.filePath("p10.bmp"), "BMP"));
        QVERIFY(fixtures::save(fixtures::quadrants(8, 8), dir.filePath("p5.png"), "png"));  // not in the pattern
        QVERIFY(fixtures::writeFile(dir.filePath("p4.txt"), "text"));
        Window win;
        frmViewer& w = win.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        win.open(dir.filePath("p1.bmp"));
        // A click on the picture gives it the focus, which the walking keys need.
        child<QPushButton>(w, "cmdZoomIn").setFocus();
        QTest::mouseClick(&child<PictureSurface>(w, "picDest"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &child<QFrame>(w, "picArea"));

        const auto shows = [&](const QString& name, const QString& statusLine) {
            const QString path = dir.filePath(name);
            QCOMPARE(w.windowTitle(), caption(path));
            QCOMPARE(w.current().picFile(), path);
            QCOMPARE(child<QLineEdit>(w, "Textpropi").text(), path);
            QCOMPARE(status(w), statusLine);
        };
        PanelStatusBar& bar = child<PanelStatusBar>(w, "sbrMain");
        press(w, Qt::Key_Right);
        shows("P3.jpg", "Width:32    Height:24   Zoom 1:0   No se pudo abrir la imagen p2.bmp");
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(32, 24));
        // The status panel has the room for the note too.
        QCOMPARE(bar.panelText(3),
                 QStringLiteral("Width:32    Height:24   Zoom 1:0   No se pudo abrir la imagen p2.bmp"));
        press(w, Qt::Key_PageDown);
        shows("p10.bmp", "Width:16    Height:12   Zoom 1:0");
        QCOMPARE(bar.panelText(3), QStringLiteral("Width:16    Height:12   Zoom 1:0"));
        press(w, Qt::Key_Space);  // the last: nothing happens
        shows("p10.bmp", "Width:16    Height:12   Zoom 1:0");
        press(w, Qt::Key_End);
        shows("p10.bmp", "Width:16    Height:12   Zoom 1:0");
        press(w, Qt::Key_Home);
        shows("p1.bmp", "Width:64    Height:48   Zoom 1:0");
        press(w, Qt::Key_Left);  // the first: nothing happens
        press(w, Qt::Key_PageUp);
        shows("p1.bmp", "Width:64    Height:48   Zoom 1:0");
        press(w, Qt::Key_End);
        shows("p10.bmp", "Width:16    Height:12   Zoom 1:0");
        press(w, Qt::Key_PageUp);
        shows("P3.jpg", "Width:32    Height:24   Zoom 1:0");
        press(w, Qt::Key_Backspace);
        shows("p1.bmp", "Width:64    Height:48   Zoom 1:0   No se pudo abrir la imagen p2.bmp");

        // Later commands act on the picture the keys showed, the properties on its file.
        press(w, Qt::Key_End);
        child<QPushButton>(w, "cmdZoomIn").click();
        QCOMPARE(status(w), QStringLiteral("Width:16    Height:12   Zoom 1:1"));
        child<QAction>(w, "mnupropi").trigger();
        QCOMPARE(win.fakes.shell.calls, QStringList{dir.filePath("p10.bmp")});
        QVERIFY(win.fakes.messages.calls.isEmpty());
    }

    // A walking key that means something to the control with the focus is the control's: a
    // button keeps Space, a scroll bar its arrows and Page keys, a text box every key. Any other
    // key walks, and so does every key once the picture has been clicked.
    void focusedControlsKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");  // after the key; b.bmp: the key did not walk
        const auto row = [](const char* control, Qt::Key key, const char* shown) {
            QTest::addRow("%s %s", control, qPrintable(QKeySequence(key).toString())) << control << int(key) << shown;
        };
        row("cmdZoomIn", Qt::Key_Space, "b.bmp");
        row("Cmdnorm", Qt::Key_Space, "b.bmp");
        row("cmdZoomIn", Qt::Key_Right, "c.bmp");
        row("cmdZoomIn", Qt::Key_PageUp, "a.bmp");
        row("hslZoomFactor", Qt::Key_Right, "b.bmp");
        row("hslZoomFactor", Qt::Key_Left, "b.bmp");
        row("hslZoomFactor", Qt::Key_PageDown, "b.bmp");
        row("hslZoomFactor", Qt::Key_PageUp, "b.bmp");
        row("hslZoomFactor", Qt::Key_End, "b.bmp");
        row("hslZoomFactor", Qt::Key_Space, "c.bmp");
        row("hslZoomFactor", Qt::Key_Backspace, "a.bmp");
        row("Text1", Qt::Key_PageUp, "b.bmp");
        row("Text1", Qt::Key_PageDown, "b.bmp");
        row("Text1", Qt::Key_Space, "b.bmp");
        row("Text1", Qt::Key_Backspace, "b.bmp");
        row("Text1", Qt::Key_Home, "b.bmp");
        row("picDest", Qt::Key_Space, "c.bmp");
        row("picDest", Qt::Key_PageUp, "a.bmp");
        row("picDest", Qt::Key_Right, "c.bmp");
        row("picDest", Qt::Key_End, "c.bmp");
    }
    void focusedControlsKeepTheirKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath(name), "BMP"));
        Window win;
        frmViewer& w = win.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        win.open(dir.filePath("b.bmp"));
        child<QLineEdit>(w, "Text1").setText(QStringLiteral("abc"));
        QWidget& target = child<QWidget>(w, qPrintable(control));
        if (qobject_cast<QPushButton*>(&target))
            target.setFocus(Qt::TabFocusReason);  // a click would press it
        else
            QTest::mouseClick(&target, Qt::LeftButton, {}, QPoint(target.width() / 2, target.height() / 2));
        QVERIFY(QApplication::focusWidget());
        press(w, Qt::Key(key));
        QCOMPARE(w.current().picFile(), dir.filePath(shown));
    }

    // Nothing to walk from: no picture, a pasted one, a closed one. And where another view or
    // a text box wants the keys, they stay theirs.
    void keysLeaveOtherPicturesAndViewsAlone()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath("a.bmp"), "BMP"));
        QVERIFY(fixtures::save(fixtures::quadrants(32, 24), dir.filePath("b.bmp"), "BMP"));
        Window win;
        frmViewer& w = win.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        press(w, Qt::Key_Right);
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora"));

        win.open(dir.filePath("a.bmp"));
        QLineEdit& address = child<QLineEdit>(w, "Text1");
        address.setText(QStringLiteral("abc"));
        address.setFocus();
        address.setCursorPosition(0);
        press(w, Qt::Key_Right);
        QCOMPARE(address.cursorPosition(), 1);
        QCOMPARE(w.current().picFile(), dir.filePath("a.bmp"));

        child<QPushButton>(w, "cmdOpen").setFocus();
        child<QAction>(w, "mnuexp").trigger();
        press(w, Qt::Key_Right);
        QCOMPARE(w.current().picFile(), dir.filePath("a.bmp"));
        child<QPushButton>(w, "Cmdnorm").click();

        win.fakes.clipboard.offered.insert(2, fixtures::quadrants(30, 20));
        w.refreshPasteEntry();
        child<QAction>(w, "mnuPaste").trigger();
        press(w, Qt::Key_Right);
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(30, 20));
        QCOMPARE(w.windowTitle(), caption(dir.filePath("a.bmp")));

        win.open(dir.filePath("a.bmp"));
        child<QAction>(w, "mnuClose").trigger();
        child<QPushButton>(w, "Cmdnorm").click();
        press(w, Qt::Key_Right);
        QCOMPARE(w.windowTitle(), caption(dir.filePath("a.bmp")));
        QVERIFY(win.fakes.messages.calls.isEmpty());
    }

    // Ctrl+wheel is the zoom buttons' step, notch by notch, fine-stepped wheels adding up.
    void ctrlWheelZoomsAsTheButtonsDo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "BMP"));
        Window buttons;
        Window wheels;
        buttons.open(path);
        wheels.open(path);
        PictureSurface& surface = child<PictureSurface>(wheels.w, "picDest");
        const auto same = [&] {
            QCOMPARE(surface.size(), child<PictureSurface>(buttons.w, "picDest").size());
            QCOMPARE(status(wheels.w), status(buttons.w));
        };
        child<QPushButton>(buttons.w, "cmdZoomIn").click();
        wheel(surface, QPoint(10, 10), QPoint(0, 120), Qt::ControlModifier);
        same();
        QCOMPARE(surface.size(), QSize(672, 504));
        child<QPushButton>(buttons.w, "cmdZoomOut").click();
        wheel(surface, QPoint(10, 10), QPoint(0, -60), Qt::ControlModifier);
        QCOMPARE(surface.size(), QSize(672, 504));  // half a notch is not yet a step
        wheel(surface, QPoint(10, 10), QPoint(0, -60), Qt::ControlModifier);
        same();
        child<QScrollBar>(buttons.w, "hslZoomFactor").setValue(50);
        child<QScrollBar>(wheels.w, "hslZoomFactor").setValue(50);
        child<QPushButton>(buttons.w, "cmdZoomOut").click();
        child<QPushButton>(buttons.w, "cmdZoomOut").click();
        wheel(surface, QPoint(10, 10), QPoint(0, -240), Qt::ControlModifier);
        same();
        QCOMPARE(status(wheels.w), QStringLiteral("Width:640    Height:480   Zoom 1:-2"));
    }

    // Where the zoom commands are off, Ctrl+wheel does not zoom either.
    void ctrlWheelZoomsOnlyWithTheZoomCommands_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("paste at start-up") << "paste";
        QTest::newRow("leaving the explorer") << "mnuqme";
        QTest::newRow("closing the picture") << "mnuClose";
    }
    void ctrlWheelZoomsOnlyWithTheZoomCommands()
    {
        QFETCH(QString, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "BMP"));
        Window win;
        frmViewer& w = win.w;
        if (after == QLatin1String("paste")) {
            win.fakes.clipboard.offered.insert(2, fixtures::quadrants(640, 480));
            w.refreshPasteEntry();
            child<QAction>(w, "mnuPaste").trigger();
        } else {
            win.open(path);
            if (after == QLatin1String("mnuqme"))
                child<QAction>(w, "mnuexp").trigger();
            child<QAction>(w, qPrintable(after)).trigger();
        }
        QVERIFY(!child<QPushButton>(w, "cmdZoomIn").isEnabled());
        PictureSurface& surface = child<PictureSurface>(w, "picDest");
        const QSize size = surface.size();
        const QString line = status(w);
        wheel(child<QFrame>(w, "picArea"), QPoint(10, 10), QPoint(0, 240), Qt::ControlModifier);
        QCOMPARE(surface.size(), size);
        QCOMPARE(status(w), line);

        if (after == QLatin1String("mnuClose"))
            return;
        // Back in the Normal view the same wheel zooms the picture still there.
        child<QPushButton>(w, "Cmdnorm").click();
        wheel(child<QFrame>(w, "picArea"), QPoint(10, 10), QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(status(w), line.left(line.indexOf(QLatin1String("Zoom 1:"))) + QStringLiteral("Zoom 1:1"));
    }

    // The picture point under the pointer stays under it, as far as the scroll ranges allow.
    void ctrlWheelKeepsThePointUnderThePointer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(2000, 1000), path, "BMP"));
        Window win;
        win.open(path);
        PictureSurface& surface = child<PictureSurface>(win.w, "picDest");
        QScrollBar& h = child<QScrollBar>(win.w, "hslPicDest");
        QScrollBar& v = child<QScrollBar>(win.w, "vslPicDest");
        h.setValue(100);
        v.setValue(50);
        // Pointer at (300, 200) of the area: picture point (400, 250), then at 2100 x 1050
        // the point (420, 262.5) is brought back under the pointer.
        wheel(surface, QPoint(400, 250), QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(surface.size(), QSize(2100, 1050));
        QCOMPARE(h.value(), 120);
        QCOMPARE(v.value(), 62);
        QCOMPARE(surface.pos(), QPoint(-120, -62));
        // Heard by the area too; near the left edge the bar stops at 0.
        h.setValue(0);
        wheel(child<QFrame>(win.w, "picArea"), QPoint(20, 400), QPoint(0, -120), Qt::ControlModifier);
        QCOMPARE(surface.size(), QSize(1995, 998));
        QCOMPARE(h.value(), 0);
        QCOMPARE(v.value(), 39);  // (400 + 62) * 998 / 1050 - 400
    }

    // Wheel notches, Shift for across, touchpad pixels: over the Normal picture and the
    // explorer's preview.
    void wheelScrollsThePictures()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(2000, 1000), path, "BMP"));
        Window win;
        frmViewer& w = win.w;
        win.open(path);

        struct Bars {
            QWidget& over;
            QScrollBar& h;
            QScrollBar& v;
        };
        const auto scrolls = [](Bars bars) {
            wheel(bars.over, QPoint(5, 5), QPoint(0, -120));
            QCOMPARE(bars.v.value(), 100);
            QCOMPARE(bars.h.value(), 0);
            wheel(bars.over, QPoint(5, 5), QPoint(0, -120), Qt::ShiftModifier);
            QCOMPARE(bars.h.value(), 100);
            wheel(bars.over, QPoint(5, 5), QPoint(0, -15));
            wheel(bars.over, QPoint(5, 5), QPoint(0, -15));
            QCOMPARE(bars.v.value(), 125);
            wheel(bars.over, QPoint(5, 5), QPoint(0, -120), {}, QPoint(-7, -3));
            QCOMPARE(bars.h.value(), 107);
            QCOMPARE(bars.v.value(), 128);
            wheel(bars.over, QPoint(5, 5), QPoint(0, 720));
            QCOMPARE(bars.v.value(), 0);
        };
        scrolls({child<PictureSurface>(w, "picDest"), child<QScrollBar>(w, "hslPicDest"),
                 child<QScrollBar>(w, "vslPicDest")});
        QCOMPARE(child<PictureSurface>(w, "picDest").pos(), QPoint(-107, 0));

        child<QAction>(w, "mnuexp").trigger();
        ExplorerPanel& explorer = child<ExplorerPanel>(w, "explorerPanel");
        explorer.explorerFile = path;
        explorer.ShowExplorerFile();
        QTRY_VERIFY(!explorer.showing());
        scrolls({*explorer.preview->Picture1, *explorer.preview->hsbScroll, *explorer.preview->vsbScroll});
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(2000, 1000));  // untouched
    }

    // A picture file dropped opens as Open opens it, from any view; of several, the first. A
    // folder dropped on the thumbnail view shows its grid. The file manager is asked to copy.
    void droppedFilesAndFoldersOpen()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath("first.bmp"), "BMP"));
        QVERIFY(fixtures::save(fixtures::quadrants(32, 24), dir.filePath("second.bmp"), "BMP"));
        QTemporaryDir folder;
        for (int i = 0; i < 2; ++i)
            QVERIFY(
                fixtures::save(fixtures::quadrants(20, 10), folder.filePath(QStringLiteral("t%1.bmp").arg(i)), "BMP"));
        Window win;
        frmViewer& w = win.w;
        child<QAction>(w, "mnuthum").trigger();

        std::unique_ptr<QMimeData> two(files({dir.filePath("first.bmp"), dir.filePath("second.bmp")}));
        const Dropped onFile = drop(w, *two);
        QVERIFY(onFile.entered);
        QVERIFY(onFile.dropped);
        QCOMPARE(onFile.action, Qt::CopyAction);
        QTRY_COMPARE(w.windowTitle(), caption(dir.filePath("first.bmp")));
        QCOMPARE(status(w), QStringLiteral("Width:64    Height:48   Zoom 1:0"));
        QVERIFY(child<QFrame>(w, "Framethumb").isHidden());
        QVERIFY(child<QPushButton>(w, "cmdZoomIn").isEnabled());
        QCOMPARE(child<QLineEdit>(w, "Textpropi").text(), dir.filePath("first.bmp"));

        // A folder outside the thumbnail view has nothing to open it.
        std::unique_ptr<QMimeData> aFolder(files({folder.path()}));
        QVERIFY(!drop(w, *aFolder).entered);
        child<QAction>(w, "mnuthum").trigger();
        const Dropped onFolder = drop(w, *aFolder);
        QVERIFY(onFolder.entered && onFolder.dropped);
        FramethumbPanel& thumbs = child<FramethumbPanel>(w, "framethumb");
        QTRY_COMPARE(thumbs.state().NumberOfThumbs, 2);
        QCOMPARE(thumbs.Dir1->Path(), folder.path());
        QCOMPARE(thumbs.listedFolder(), folder.path());
        QVERIFY(win.fakes.messages.calls.isEmpty());
    }

    // What is not a file is refused by the cursor, and nothing is said; a file that is not a
    // picture gets Open's own message.
    void otherDropsAreRefused()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath("notes.bmp");
        QVERIFY(fixtures::writeFile(notes, "text"));
        Window win;
        frmViewer& w = win.w;

        QMimeData text;
        text.setText(QStringLiteral("hola"));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
        std::unique_ptr<QMimeData> gone(files({dir.filePath("gone.jpg")}));
        for (QMimeData* data : {&text, &web, gone.get()}) {
            const Dropped refused = drop(w, *data);
            QVERIFY(!refused.entered);
            QVERIFY(!refused.dropped);
        }
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora"));
        QVERIFY(win.fakes.messages.calls.isEmpty());

        std::unique_ptr<QMimeData> notPicture(files({notes}));
        QVERIFY(drop(w, *notPicture).dropped);
        QTRY_COMPARE(win.fakes.messages.calls.size(), 1);
        QVERIFY(
            win.fakes.messages.calls.first().text.startsWith(QStringLiteral("No se pudo abrir la imagen ") + notes));
    }
};

QTEST_MAIN(TestWindowInput)
#include "tst_window_input.moc"
