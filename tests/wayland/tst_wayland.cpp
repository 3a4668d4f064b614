// The windows under a real Wayland compositor: the private headless Weston of scripts/test.sh.
// Without one the whole program skips. Wayland lets no program place its top-level windows, so
// the checks are on what the program asks of the compositor and what the compositor answers
// (states, sizes, screens, transient parents), never on window positions.
#include "platform/Clipboard.h"
#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowHelpers.h"
#include "shell/frmViewer.h"
#include "slideshow/slideform.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeServices.h"
#include "support/HeldPool.h"
#include "support/PictureFixtures.h"
#include "viewer/frmView.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Every warning of the Wayland platform plugin is kept: a program that asks the compositor for
// what Wayland does not allow (a window position, the focus) earns one.
void keepWaylandWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && context.category && QByteArray(context.category).startsWith("qt.qpa.wayland"))
        g_warnings.append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The window covers the output of `owner` in the full-screen state, without a frame.
void verifyCoversOwnersOutput(QWidget& window, QWidget& owner)
{
    QVERIFY(window.windowHandle());
    QTRY_VERIFY(window.windowState() & Qt::WindowFullScreen);
    QCOMPARE(window.windowHandle()->screen(), owner.windowHandle()->screen());
    // The size comes from the compositor's configure, not from the program.
    QTRY_COMPARE(window.size(), owner.windowHandle()->screen()->geometry().size());
    QCOMPARE(window.windowHandle()->frameMargins(), QMargins());
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
}
}  // namespace

class TstWayland : public QObject {
    Q_OBJECT
    FakeServices fakes;
    std::unique_ptr<frmViewer> main;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(!windows::placesOwnWindows());
        main = std::make_unique<frmViewer>(fakes.services(), QString());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void mainWindowKeepsItsFixedSize()
    {
        QTRY_COMPARE(main->windowHandle()->size(), main->size());
        QCOMPARE(main->minimumSize(), main->maximumSize());
        QCOMPARE(main->windowTitle(), QStringLiteral("Nimbora"));
    }

    void fullScreenViewCoversTheOwnersOutputAndClosesOnEsc()
    {
        const QString path = dir.filePath("foto.png");
        QVERIFY(fixtures::save(fixtures::quadrants(320, 200), path, "PNG"));
        HeldPool held;
        FakeMessageBoxes messages;
        QPointer<frmView> view = ViewThumbFullScreen(path, held.pool, nullptr, messages, main.get());
        // The window opens once its picture has come.
        QTRY_VERIFY(view && view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view.data()));
        verifyCoversOwnersOutput(*view, *main);
        // The picture is centred on the output.
        QTRY_VERIFY(!view->loading());
        const QSize output = main->windowHandle()->screen()->geometry().size();
        QCOMPARE(view->imgPic->geometry().center(), QRect(QPoint(), output).center());
        QVERIFY(messages.calls.isEmpty());

        QTest::keyClick(view.data(), Qt::Key_Escape);
        QTRY_VERIFY(view.isNull());
    }

    void showWindowCoversTheOwnersOutputAndClosesOnEscOrClick_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Esc") << false;
        QTest::newRow("click") << true;
    }
    void showWindowCoversTheOwnersOutputAndClosesOnEscOrClick()
    {
        QFETCH(bool, byClick);
        slideform form(main.get());
        QSignalSpy unloaded(&form, &slideform::unloaded);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        verifyCoversOwnersOutput(form, *main);
        QCOMPARE(form.screenSize(), main->windowHandle()->screen()->geometry().size());
        if (byClick)
            QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(form.width() / 2, form.height() - 2));
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(unloaded.count(), 1);
    }

    void messageBoxSitsOverItsOwner()
    {
        QtMessageBoxes messages(main.get());
        const auto box =
            messages.makeBox(QStringLiteral("Hola"), msgbox::Buttons::YesNo, msgbox::Icon::Question, QString());
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The compositor keeps a toplevel with a parent over that parent (xdg_toplevel.set_parent).
        QCOMPARE(box->windowHandle()->transientParent(), main->windowHandle());
        QCOMPARE(box->windowTitle(), QStringLiteral("Nimbora"));
        box->hide();
    }

    // Through the compositor to another client, which is offered the selection only once the
    // compositor gives it the keyboard focus.
    void copiedPictureReachesAnotherClient()
    {
        if (qEnvironmentVariableIsEmpty("NIMBORA_TEST_WAYLAND_SEAT"))
            QSKIP("the test compositor has no seat (libweston-10-dev missing), so no clipboard");
        QTRY_VERIFY(main->isActiveWindow());
        SystemClipboard clipboard;
        const QImage ours = fixtures::quadrants(64, 48);
        clipboard.SetData(ours);
        QVERIFY(ClipboardHasPicture(clipboard));

        const QString taken = dir.filePath("taken.png");
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(NIMBORA_CLIPBOARD_PEER), {QStringLiteral("take"), taken});
        QVERIFY(peer.waitForStarted());
        // The peer reads from this process: the loop must go on while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QProcess::NotRunning, 20000);
        QCOMPARE(peer.exitCode(), 0);
        QCOMPARE(QImage(taken).convertToFormat(QImage::Format_RGB32), ours.convertToFormat(QImage::Format_RGB32));
        // Back here, the picture is still ours to paste.
        QTRY_VERIFY(main->isActiveWindow());
        QCOMPARE(clipboard.GetData(clipformat::kBitmap), ours.convertToFormat(QImage::Format_RGB32));
    }

    // And back: another client's picture, pasted here once the focus comes back.
    void pictureCopiedInAnotherClientPastesHere()
    {
        if (qEnvironmentVariableIsEmpty("NIMBORA_TEST_WAYLAND_SEAT"))
            QSKIP("the test compositor has no seat (libweston-10-dev missing), so no clipboard");
        SystemClipboard clipboard;
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(NIMBORA_CLIPBOARD_PEER), {QStringLiteral("offer")});
        QVERIFY(peer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(peer.canReadLine(), 20000);
        QCOMPARE(peer.readLine().trimmed(), QByteArray("offered"));
        QTRY_VERIFY(main->isActiveWindow());
        QTRY_COMPARE_WITH_TIMEOUT(clipboard.GetData(clipformat::kBitmap).size(), QSize(40, 30), 20000);
        QCOMPARE(clipboard.GetData(clipformat::kBitmap).pixelColor(20, 15), QColor(0, 0, 255));
        peer.kill();
        QVERIFY(peer.waitForFinished());
    }

    void cleanupTestCase()
    {
        main.reset();
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char* argv[])
{
    const QByteArray display = qgetenv("NIMBORA_TEST_WAYLAND_DISPLAY");
    if (display.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(display))) {
        std::puts("SKIP: no private Weston (scripts/test.sh starts one where weston is installed)");
        return 77;
    }
    qputenv("WAYLAND_DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "wayland");
    g_previousHandler = qInstallMessageHandler(keepWaylandWarnings);
    QApplication app(argc, argv);
    TstWayland test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
