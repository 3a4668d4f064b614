// What a person does without the menus: keys that walk through the picture's folder, sent to
// the window as events.
#include "platform/PanelStatusBar.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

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
        // A focused button would take the arrows for moving the focus, were they not the window's.
        child<QPushButton>(w, "cmdZoomIn").setFocus();

        const auto shows = [&](const QString& name, const QString& statusLine) {
            const QString path = dir.filePath(name);
            QCOMPARE(w.windowTitle(), caption(path));
            QCOMPARE(w.state().picFile, path);
            QCOMPARE(child<QLineEdit>(w, "Textpropi").text(), path);
            QCOMPARE(status(w), statusLine);
        };
        PanelStatusBar& bar = child<PanelStatusBar>(w, "sbrMain");
        press(w, Qt::Key_Right);
        shows("P3.jpg", "Width:32    Height:24   Zoom 1:0   No se pudo abrir la imagen p2.bmp");
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(32, 24));
        // The status panel is too narrow for the note: it has a panel of its own.
        QCOMPARE(bar.panelText(3), QStringLiteral("Width:32    Height:24   Zoom 1:0"));
        QCOMPARE(bar.panelText(1), QStringLiteral("No se pudo abrir la imagen p2.bmp"));
        press(w, Qt::Key_PageDown);
        shows("p10.bmp", "Width:16    Height:12   Zoom 1:0");
        QCOMPARE(bar.panelText(1), QString());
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
        QCOMPARE(w.state().picFile, dir.filePath("a.bmp"));

        child<QPushButton>(w, "cmdOpen").setFocus();
        child<QAction>(w, "mnuexp").trigger();
        press(w, Qt::Key_Right);
        QCOMPARE(w.state().picFile, dir.filePath("a.bmp"));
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
};

QTEST_MAIN(TestWindowInput)
#include "tst_window_input.moc"
