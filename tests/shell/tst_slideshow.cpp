// The slideshow in the main window: the panel in Frameshow, "&Iniciar" in Show mode, and the
// show paced by the window's own Timer1.
#include "platform/DirListBox.h"
#include "platform/PictureBox.h"
#include "platform/VbListBox.h"
#include "shell/frmViewer.h"
#include "slideshow/SlideshowPanel.h"
#include "slideshow/slideform.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestSlideshowWindow : public QObject {
    Q_OBJECT
private slots:
    void panelLivesInFrameshow()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QFrame& frame = child<QFrame>(w, "Frameshow");
        // The panel is a direct child of Frameshow, and each named control must be found under
        // that frame.
        QCOMPARE(child<SlideshowPanel>(w, "slideshowPanel").parent(), &frame);
        for (const char* name : {"Driveshow", "Dirshow", "File1show", "FrameShowcmd", "Commandagre", "Commandremo",
                                 "Commandbor", "Commandst", "Commanddst", "Label7", "List1show", "Text1show", "UpDown1",
                                 "Labelseg", "Check1", "Commandini"}) {
            QWidget* control = frame.findChild<QWidget*>(name);
            QVERIFY2(control, name);
        }
        // Two corner controls keep fixed positions inside the frame.
        QCOMPARE(frame.findChild<QWidget*>("Driveshow")->geometry(), QRect(0, 8, 161, 21));
        QCOMPARE(frame.findChild<QWidget*>("Commandini")->geometry(), QRect(592, 408, 121, 41));
    }

    void iniciarPlaysTheShowOnTimer1()
    {
        QTemporaryDir dir;
        // The three pictures have different widths, so each file is distinct.
        for (int i = 0; i < 3; ++i)
            QVERIFY(
                fixtures::save(fixtures::quadrants(10 * (i + 1), 12), dir.filePath(QString("p%1.bmp").arg(i)), "BMP"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        SlideshowPanel& panel = child<SlideshowPanel>(w, "slideshowPanel");
        // Iniciar stays disabled until slideshow mode shows Frameshow.
        QVERIFY(!child<QAction>(w, "mnuinishow").isEnabled());
        child<QAction>(w, "mnushow").trigger();
        QVERIFY(child<QFrame>(w, "Frameshow").isVisibleTo(&w));
        QVERIFY(child<QAction>(w, "mnuinishow").isEnabled());
        QVERIFY(bool(panel.Dirshow->setPath(dir.path())));
        panel.selectAll();
        // selectAll followed by addSelected moves all three files of the folder into the playlist.
        panel.addSelected();
        QCOMPARE(panel.List1show->ListCount(), 3);
        // The delay field starts at 1.
        QCOMPARE(panel.Text1show->text(), QString("1"));
        // Long enough never to end on its own while the test waits for a picture to be read.
        panel.Text1show->setText("600");

        const QStringList order = {dir.filePath("p0.bmp"), dir.filePath("p1.bmp"), dir.filePath("p2.bmp"),
                                   dir.filePath("p0.bmp")};
        QStringList shown;
        // The runner receives the show window parented to the main window, and once the window is
        // shown Timer1 is running.
        panel.setModalRunner([&](slideform& form) {
            QCOMPARE(form.parentWidget(), &w);
            form.show();
            QVERIFY(child<QTimer>(w, "Timer1").isActive());
            // The delay is given in seconds and the timer counts milliseconds, so 600 gives
            // 600000.
            QCOMPARE(child<QTimer>(w, "Timer1").interval(), 600000);
            for (int tick = 0; tick < 4; ++tick) {
                // Each timeout is fired by hand. Four ticks show p0, p1, p2 and then p0 again, so
                // the show wraps back to the start of the list.
                QVERIFY(QMetaObject::invokeMethod(&child<QTimer>(w, "Timer1"), "timeout"));
                QTRY_COMPARE(form.Label1show->text(), order[tick]);
                shown << form.Label1show->text();
            }
            // A click on the picture ends the show, and the runner returns.
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(1, 1));
        });
        child<QAction>(w, "mnuinishow").trigger();
        QCOMPARE(shown, order);
        QVERIFY(!child<QTimer>(w, "Timer1").isActive());
        // Ending the show writes exactly one setting, the delay under its key.
        QCOMPARE(fakes.settings.calls.size(), 1);
        QCOMPARE(fakes.settings.calls[0].key, QString("Show de imagenes: Tiempo"));
        // The playlist survives mode switches.
        w.switchNormal();
        w.switchShow();
        QCOMPARE(panel.List1show->ListCount(), 3);
    }

    void escapeEndsTheShow()
    {
        QTemporaryDir dir;
        for (const char* name : {"p.bmp", "q.bmp"})
            QVERIFY(fixtures::save(fixtures::quadrants(10, 12), dir.filePath(name), "BMP"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        SlideshowPanel& panel = child<SlideshowPanel>(w, "slideshowPanel");
        child<QAction>(w, "mnushow").trigger();
        QVERIFY(bool(panel.Dirshow->setPath(dir.path())));
        panel.selectAll();
        panel.addSelected();
        bool closed = false;
        panel.setModalRunner([&](slideform& form) {
            form.show();
            // Space leaves the show window open; Escape on the picture closes it, and Timer1 stops
            // as well.
            QTest::keyClick(&form, Qt::Key_Space);
            QVERIFY(form.isVisible());
            QTest::keyClick(form.Image1, Qt::Key_Escape);
            closed = !form.isVisible();
        });
        child<QAction>(w, "mnuinishow").trigger();
        QVERIFY(closed);
        QVERIFY(!child<QTimer>(w, "Timer1").isActive());
    }
};

QTEST_MAIN(TestSlideshowWindow)
#include "tst_slideshow.moc"
