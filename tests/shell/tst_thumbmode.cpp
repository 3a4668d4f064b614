// Thumbnail mode inside the main window: building, mode switches during a build, full screen.
#include "browse/FramethumbPanel.h"
#include "browse/ThumbGrid.h"
#include "platform/DirListBox.h"
#include "platform/ImageControl.h"
#include "platform/PanelStatusBar.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"
#include "viewer/frmView.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TstThumbMode : public QObject {
    Q_OBJECT
private slots:
    void buildInsideTheWindow()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i)
            QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath(QStringLiteral("%1.jpg").arg(i)), "jpeg"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        // Thumbnail mode shows Framethumb, with the dimensions label as its direct child.
        child<QAction>(w, "mnuthum").trigger();
        QVERIFY(child<QFrame>(w, "Framethumb").isVisible());
        QVERIFY(child<FramethumbPanel>(w, "framethumb").lblDimensions->isVisible());
        QCOMPARE(child<FramethumbPanel>(w, "framethumb").lblDimensions->parentWidget(),
                 &child<QFrame>(w, "Framethumb"));
        // Choosing a folder starts the builder. The test waits for it to stop, then expects one
        // thumbnail per picture.
        QVERIFY(child<FramethumbPanel>(w, "framethumb").Dir1->setPath(dir.path()));
        QTRY_VERIFY(!child<FramethumbPanel>(w, "framethumb").builder().running());
        QCOMPARE(child<FramethumbPanel>(w, "framethumb").state().NumberOfThumbs, 3);
        // The folder is saved once, with a trailing slash, and the same text goes to status bar
        // panel 2.
        QCOMPARE(fakes.settings.calls.size(), 1);
        QCOMPARE(fakes.settings.calls.first().value, dir.path() + "/");
        QCOMPARE(child<PanelStatusBar>(w, "sbrMain").panelText(2), dir.path() + "/");
    }

    void modeSwitchDuringBuildEndsItAfterTheFileInProgress()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 20; ++i)
            QVERIFY(fixtures::save(fixtures::quadrants(64, 48),
                                   dir.filePath(QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0'))), "png"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        child<QAction>(w, "mnuthum").trigger();
        bool switched = false;
        // A zero-interval timer polls on each pass of the event loop until the fourth thumbnail is
        // visible, then switches to Normal mode in the middle of the build.
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, [&] {
            if (!switched && child<FramethumbPanel>(w, "framethumb").picSlide->count() == 4
                && child<FramethumbPanel>(w, "framethumb").picSlide->isVisible()) {
                switched = true;
                child<QPushButton>(w, "Cmdnorm").click();
                // Right after the switch View1 is disabled; it comes back on only when the build's
                // end steps run.
                QVERIFY(!child<QAction>(w, "View1").isEnabled());
            }
        });
        probe.start();
        QVERIFY(child<FramethumbPanel>(w, "framethumb").Dir1->setPath(dir.path()));
        QTRY_VERIFY_WITH_TIMEOUT(!child<FramethumbPanel>(w, "framethumb").builder().running(), 60000);
        QVERIFY(switched);
        // The build stops after the file in progress, so the count stays at 4 of 20, and
        // stopThumbs is cleared for the next build.
        QCOMPARE(child<FramethumbPanel>(w, "framethumb").state().NumberOfThumbs, 4);
        QVERIFY(!child<QFrame>(w, "Framethumb").isVisible());
        QVERIFY(child<QAction>(w, "View1").isEnabled());  // the build's end steps come after the switch
        QVERIFY(!w.state().stopThumbs);

        // Back to thumbnails and the same folder: the build runs in full.
        child<QAction>(w, "mnuthum").trigger();
        // Setting the same folder again runs the build over all 20 files.
        QVERIFY(child<FramethumbPanel>(w, "framethumb").Dir1->setPath(dir.path()));
        QTRY_VERIFY_WITH_TIMEOUT(!child<FramethumbPanel>(w, "framethumb").builder().running(), 60000);
        QCOMPARE(child<FramethumbPanel>(w, "framethumb").state().NumberOfThumbs, 20);
    }

    void fullScreenFromTheMenu()
    {
        QTemporaryDir dir;
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath("a.png"), "png"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        child<QAction>(w, "mnuthum").trigger();
        QVERIFY(child<FramethumbPanel>(w, "framethumb").Dir1->setPath(dir.path()));
        QTRY_VERIFY(!child<FramethumbPanel>(w, "framethumb").builder().running());
        // View1 opens a frmView child that loads the picture at its own 64 by 48 size, with no
        // messages shown.
        child<QAction>(w, "View1").trigger();
        auto* view = w.findChild<frmView*>();
        QVERIFY(view);
        QTRY_VERIFY(!view->loading());
        QCOMPARE(view->imgPic->size(), QSize(64, 48));
        QVERIFY(fakes.messages.calls.isEmpty());
        view->close();
    }
};

QTEST_MAIN(TstThumbMode)
#include "tst_thumbmode.moc"
