// The full-screen window on an injected 1024 x 768 screen.
#include "pictures/PictureViews.h"
#include "platform/ImageControl.h"
#include "support/FakeMessageBoxes.h"
#include "support/HeldPool.h"
#include "support/PictureFixtures.h"
#include "viewer/frmView.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

class TstFrmView : public QObject {
    Q_OBJECT
private slots:
    // Screen 1024 x 768. Each expected size and position is a worked example of fitting: the scale
    // keeps the picture's shape, and the free space is split evenly on both sides.
    void fits_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("stretched");
        // Scale 1024/2048 = 0.5 gives 1024 x 512, and the top is (768 - 512) / 2 = 128.
        QTest::newRow("2048 x 1024 to the width") << QSize(2048, 1024) << QSize(1024, 512) << QPoint(0, 128) << true;
        // Scale 1024/1600 = 0.64 gives 1024 x 640, and the top is (768 - 640) / 2 = 64.
        QTest::newRow("1600 x 1000 to the width") << QSize(1600, 1000) << QSize(1024, 640) << QPoint(0, 64) << true;
        // Scale 768/1536 = 0.5 gives 400 x 768, and the left is (1024 - 400) / 2 = 312.
        QTest::newRow("800 x 1536 to the height") << QSize(800, 1536) << QSize(400, 768) << QPoint(312, 0) << true;
        // 15360 x 14336 twips: still taller than the screen, top above the inner area.
        QTest::newRow("3000 x 2800 width only") << QSize(3000, 2800) << QSize(1024, 956) << QPoint(0, -94) << true;
        // Nothing is scaled. The picture is centred at ((1024 - 300) / 2, (768 - 200) / 2) = (362,
        // 284), and Stretch stays off.
        QTest::newRow("smaller, natural size") << QSize(300, 200) << QSize(300, 200) << QPoint(362, 284) << false;
    }
    void fits()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QFETCH(QPoint, at);
        QFETCH(bool, stretched);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        // The quadrants fixture is written at the row's exact pixel size, so the expected size
        // depends only on the fitting.
        QVERIFY(fixtures::save(fixtures::quadrants(picture.width(), picture.height()), path, "png"));
        FakeMessageBoxes messages;
        HeldPool held;
        // The injected screen size replaces the real screen, so the expected numbers hold on any
        // machine.
        frmView view(held.pool, messages, QSize(1024, 768));
        view.SetPicture(path);
        // The decode runs on the pool, so the geometry is only checked once loading() reports it
        // finished.
        QTRY_VERIFY(!view.loading());
        QCOMPARE(view.imgPic->size(), shown);
        QCOMPARE(view.imgPic->pos(), at);
        QCOMPARE(view.imgPic->Stretch(), stretched);
        QVERIFY(!view.imgPic->isHidden());
        // A successful fit raises no message box.
        QVERIFY(messages.calls.isEmpty());
    }

    void captionAndColours()
    {
        FakeMessageBoxes messages;
        HeldPool held;
        frmView view(held.pool, messages, QSize(1024, 768));
        // The caption is compared exactly, including the run of spaces and the trailing space.
        QCOMPARE(view.windowTitle(),
                 QStringLiteral("Nimbora : Pantalla Completa modo Mini           clic con el ratón para salir "));
        QCOMPARE(view.palette().color(QPalette::Window), QColor(Qt::black));
    }

    void unreadableGivesMessageThenEmptyWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("not a picture") << "notes.jpg";
        QTest::newRow("missing") << "gone.jpg";
        // An empty name leaves only the temporary folder's path followed by "/".
        QTest::newRow("folder only (no cell)") << "";
    }
    void unreadableGivesMessageThenEmptyWindow()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Only notes.jpg is written, as plain text. The "missing" row names gone.jpg, which never
        // exists.
        QVERIFY(fixtures::writeFile(dir.filePath("notes.jpg"), "text"));
        FakeMessageBoxes messages;
        HeldPool held;
        QWidget owner;
        // The message comes first, over no window of ours; the empty black window follows it.
        QPointer<frmView> view;
        // This starts as true, so the check further down fails unless the callback actually ran
        // while the message was open.
        bool windowUnderMessage = true;
        // This runs while the fake message box is open and records whether our window was already
        // showing behind it.
        messages.whileOpen = [&] { windowUnderMessage = view && view->isVisible(); };
        // No PictureViews is passed, so this load cannot be dropped from outside.
        view = ViewThumbFullScreen(dir.path() + "/" + name, held.pool, nullptr, messages, &owner, QSize(1024, 768));
        QTRY_COMPARE(messages.calls.size(), 1);
        QVERIFY(!windowUnderMessage);
        QCOMPARE(messages.calls.first().text,
                 QStringLiteral("Error leyendo la imagen, probablemente no haya leido alguna aun"));
        QCOMPARE(messages.calls.first().icon, msgbox::Icon::Information);
        QCOMPARE(messages.calls.first().title, QStringLiteral("Nimbora"));
        QVERIFY(view && view->isVisible());
        // The window is shown empty: the picture widget stays hidden on black.
        QVERIFY(view->imgPic->isHidden());
        // A click on the black window closes it.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
        // The QPointer goes null only once the window is deleted, so this proves the click closed
        // and destroyed it.
        QTRY_VERIFY(view.isNull());
    }

    void clickOnPictureCloses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        QVERIFY(fixtures::save(fixtures::quadrants(100, 80), path, "png"));
        FakeMessageBoxes messages;
        HeldPool held;
        QWidget owner;
        QPointer<frmView> view = ViewThumbFullScreen(path, held.pool, nullptr, messages, &owner, QSize(1024, 768));
        QTRY_VERIFY(view && view->isVisible());
        QVERIFY(!view->imgPic->isHidden());
        // ViewThumbFullScreen shows the window maximized once the picture has loaded.
        QVERIFY(view->isMaximized());
        // The click lands on the picture widget itself, not on the black border, and still closes
        // the window.
        QTest::mouseClick(view->imgPic, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(view.isNull());
    }

    // While the picture is decoded the pointer is busy and no window is up yet; leaving the
    // thumbnail view then drops the load: the late end (here a failure) opens nothing and says
    // nothing.
    void leavingTheViewDuringTheLoadDropsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.jpg");
        QVERIFY(fixtures::writeFile(path, "text"));
        FakeMessageBoxes messages;
        HeldPool held;
        PictureViews views;
        // Holding the file keeps the decode blocked in the pool, so the load stays under way for
        // the checks that follow.
        held.hold(path);
        QWidget owner;
        // The PictureViews is passed here so that dropLoads() below can reach this load.
        QPointer<frmView> view = ViewThumbFullScreen(path, held.pool, &views, messages, &owner, QSize(1024, 768));
        // Nothing is shown while decoding; the window appears only when the load ends.
        QVERIFY(view && !view->isVisible());
        QVERIFY(view->loading());
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        // This waits until the worker is actually blocked on the held file before dropping the
        // load.
        QTRY_COMPARE(held.waiting(), 1);
        views.dropLoads();
        QTRY_VERIFY(view.isNull());
        // Dropping the load also undoes the wait cursor set when it started.
        QVERIFY(!QApplication::overrideCursor());
        // Releasing the file lets the decode run on and fail on the text file after the window is
        // already gone.
        held.release(path);
        QVERIFY(held.pool.waitForIdle(10000));
        // The short wait lets any late result event queued by the worker be delivered before
        // checking for messages.
        QTest::qWait(50);
        QVERIFY(messages.calls.isEmpty());
    }

    void escapeCloses()
    {
        FakeMessageBoxes messages;
        HeldPool held;
        QWidget owner;
        QPointer<frmView> view = ViewThumbFullScreen(QString(), held.pool, nullptr, messages, &owner, QSize(1024, 768));
        // An ordinary key leaves the window open; only Escape closes it.
        QTest::keyClick(view, Qt::Key_A);
        QVERIFY(view && view->isVisible());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(view.isNull());
    }
};

QTEST_MAIN(TstFrmView)
#include "tst_frmview.moc"
