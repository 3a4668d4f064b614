// The window as the desktop sees it: the X11 class on an X server of the test's own, or the
// Wayland app id the program sends to the private Weston of scripts/test.sh (read from the
// client's own protocol trace), both the name of the desktop entry that launches it.
#include "platform/ProcessInfo.h"
#include "shell/Application.h"
#include "shell/frmViewer.h"
#include "support/ClipboardManagerStandIn.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

#ifdef NIMBORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {
enum class On { X11, Wayland };
On g_on = On::X11;
QString g_traceName;  // the file the Wayland protocol trace (stderr) goes to

QString desktopEntry()
{
    return QDir(qEnvironmentVariable("NIMBORA_TEST_DATA"))
        .filePath(QStringLiteral("../../data/%1.desktop").arg(processinfo::kAppId));
}

#ifdef NIMBORA_HAVE_XCB
// A property of a window as another X client reads it.
QByteArray windowProperty(QWidget& window, xcb_atom_t property, xcb_atom_t type)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_property(connection, 0, xcb_window_t(window.winId()), property, type, 0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    const int bytes = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), bytes);
}

xcb_atom_t atom(const char* name)
{
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
#endif
}  // namespace

class TstIdentity : public QObject {
    Q_OBJECT
    FakeServices fakes;
    std::unique_ptr<frmViewer> main;

private slots:
    void initTestCase()
    {
        main = std::make_unique<frmViewer>(fakes.services(), QString());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    // The launcher's entry names the same identity: its file, its icon and the window class a
    // dock matches windows with.
    void desktopEntryIsTheIdentity()
    {
        const QString path = desktopEntry();
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QSettings entry(path, QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), processinfo::kAppId);
        QCOMPARE(entry.value(QStringLiteral("StartupWMClass")).toString(), processinfo::kAppId);
        QVERIFY(!main->windowIcon().isNull());
        QVERIFY(!main->windowIcon().pixmap(48, 48).isNull());
    }

    void x11ClassIsTheIdentity()
    {
        if (g_on != On::X11)
            QSKIP("the X11 class is read on the X11 run");
#ifdef NIMBORA_HAVE_XCB
        // WM_CLASS is the instance name and the class, each ended by a NUL.
        const QList<QByteArray> wmClass = windowProperty(*main, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        QVERIFY2(wmClass.size() >= 2, wmClass.join('|').constData());
        QCOMPARE(QString::fromLatin1(wmClass.at(1)), processinfo::kAppId);
        // The icon a dock or a task switcher shows: ARGB rows after a width and a height.
        const QByteArray icon = windowProperty(*main, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL);
        QVERIFY2(icon.size() > 8 * 4, "no _NET_WM_ICON");
#else
        QSKIP("built without xcb");
#endif
    }

    void waylandAppIdIsTheIdentity()
    {
        if (g_on != On::Wayland)
            QSKIP("the app id is read on the Wayland run");
        std::fflush(stderr);
        QFile trace(g_traceName);
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(trace.readAll());
        static const QRegularExpression setAppId(QStringLiteral("xdg_toplevel@\\d+\\.set_app_id\\(\"([^\"]*)\"\\)"));
        QStringList ids;
        for (auto it = setAppId.globalMatch(sent); it.hasNext();)
            ids << it.next().captured(1);
        QVERIFY2(!ids.isEmpty(), "no xdg_toplevel.set_app_id in the client's trace");
        for (const QString& id : ids)
            QCOMPARE(id, processinfo::kAppId);
    }

    void cleanupTestCase()
    {
        main.reset();
    }
};

int main(int argc, char** argv)
{
    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<QTemporaryFile> traceFile;
    if (qEnvironmentVariableIsSet("NIMBORA_IDENTITY_ON_WAYLAND")) {
        const QByteArray display = qgetenv("NIMBORA_TEST_WAYLAND_DISPLAY");
        if (display.isEmpty() || !QFile::exists(QString::fromLocal8Bit(display))) {
            std::puts("SKIP: no private Weston (scripts/test.sh starts one where weston is installed)");
            return 77;
        }
        g_on = On::Wayland;
        qputenv("WAYLAND_DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "wayland");
        // libwayland writes every request of this client to stderr, which goes to a file; the
        // test's own report goes to stdout.
        qputenv("WAYLAND_DEBUG", "client");
        traceFile = std::make_unique<QTemporaryFile>();
        if (!traceFile->open())
            return 1;
        g_traceName = traceFile->fileName();
        ::dup2(traceFile->handle(), STDERR_FILENO);
    } else {
        // The X server must be there before the application object picks its platform.
        server = std::make_unique<PrivateXServer>();
        if (server->display().isEmpty()) {
            std::puts("SKIP: no Xvfb for an X server of the test's own");
            return 77;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server->display());
    }
    QApplication app(argc, argv);
    configureApplication(app);
    TstIdentity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_identity.moc"
