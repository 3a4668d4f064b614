// "Copiar" and then "Salir": the picture outlives the program, handed over to the desktop's
// clipboard manager, on an X server of the test's own with a stand-in manager.
#include "ViewerWaits.h"
#include "platform/Clipboard.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/ClipboardManagerStandIn.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QByteArray g_display;  // the test's own X server, empty without one
}

class TestClipboardExit : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (g_display.isEmpty())
            QSKIP("no Xvfb: the clipboard handover is seen only on an X server of the test's own");
    }

    // With a manager: it is asked to save the clipboard and reads the picture before the run
    // ends. Without one: the run ends at once all the same.
    void salirHandsTheCopiedPictureToTheManager_data()
    {
        QTest::addColumn<bool>("withManager");
        QTest::newRow("a clipboard manager") << true;
        QTest::newRow("none") << false;
    }
    void salirHandsTheCopiedPictureToTheManager()
    {
        QFETCH(bool, withManager);
        std::unique_ptr<ClipboardManagerStandIn> manager;
        if (withManager) {
            manager = std::make_unique<ClipboardManagerStandIn>(g_display);
            QVERIFY(manager->running());
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        const QImage picture = fixtures::quadrants(40, 30);
        QVERIFY(fixtures::save(picture, path, "BMP"));

        FakeServices fakes;
        SystemClipboard clipboard;
        const Services services{fakes.messages, fakes.dialogs, fakes.programs, fakes.settings, clipboard,
                                fakes.printer,  fakes.shell,   fakes.quitting, fakes.views,    fakes.trash};
        frmViewer w(services, QString());  // the real exit: QCoreApplication::exit
        w.show();
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(w, "cmdOpen").click();
        waitForPicture(w);
        child<QAction>(w, "mnuCopy").trigger();
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

        QTimer::singleShot(0, &w, [&] { child<QAction>(w, "mnuSalir").trigger(); });
        // A run that does not end is cut off with another code, so the test cannot hang.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        if (manager) {
            const ClipboardManagerStandIn::Record saved = manager->record();
            QCOMPARE(saved.saveRequests, 1);
            QVERIFY2(saved.targets.contains(QStringLiteral("image/png")), qPrintable(saved.targets.join(' ')));
            const QImage kept = QImage::fromData(saved.png, "PNG");
            QCOMPARE(kept.size(), picture.size());
            QCOMPARE(kept.pixel(35, 25), picture.pixel(35, 25));
        }
        QVERIFY(w.isHidden());  // the window went at once
        QGuiApplication::clipboard()->clear();
    }
};

int main(int argc, char** argv)
{
    // The X server must be there before the application object picks its platform.
    PrivateXServer server;
    g_display = server.display();
    if (!g_display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", g_display);
    }
    QApplication app(argc, argv);
    TestClipboardExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard_exit.moc"
