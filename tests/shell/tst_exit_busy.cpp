// "Salir" while a loop that lets events run is busy: the loop stops at once and the run ends.
#include "browse/FramethumbPanel.h"
#include "browse/ThumbGrid.h"
#include "platform/DirListBox.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestExitBusy : public QObject {
    Q_OBJECT
private slots:
    void salirDuringAThumbnailBuildEndsTheRunBeforeTheNextFile()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 20; ++i)
            QVERIFY(fixtures::save(fixtures::quadrants(64, 48),
                                   dir.filePath(QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0'))), "png"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());  // the real exit: QCoreApplication::exit
        w.show();
        child<QAction>(w, "mnuthum").trigger();

        // Salir comes from inside the build's progress step, once four cells are made.
        bool exited = false;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, [&] {
            if (!exited && child<FramethumbPanel>(w, "framethumb").picSlide->count() == 4) {
                exited = true;
                child<QAction>(w, "mnuSalir").trigger();
            }
        });
        probe.start();
        QTimer::singleShot(0, &w,
                           [&] { QVERIFY(child<FramethumbPanel>(w, "framethumb").Dir1->setPath(dir.path()).ok()); });
        // A run that does not end is cut off with another code, so the test cannot hang.
        QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
        const int code = QCoreApplication::exec();

        QCOMPARE(code, 0);
        QVERIFY(exited);
        QVERIFY(fakes.services().quitting.raised());
        QCOMPARE(child<FramethumbPanel>(w, "framethumb").state().NumberOfThumbs, 4);
    }
};

QTEST_MAIN(TestExitBusy)
#include "tst_exit_busy.moc"
