/*
 * Shows a file's properties through the desktop file manager's ShowItemProperties D-Bus call. When
 * that service is missing or the call fails, the program's own PropertiesDialog is used instead,
 * and it deletes itself when closed.
 */
#include "platform/ShellProperties.h"

#include "platform/PropertiesDialog.h"

#include <QFileInfo>
#include <QUrl>

#ifdef NIMBORA_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace {
#ifdef NIMBORA_HAVE_DBUS
bool askFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    if (!bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItemProperties"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Waits at most 3000 ms; only a real reply counts, so an error or a timeout falls back to the
    // program's dialog.
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}
#else
bool askFileManager(const QString&)
{
    return false;
}
#endif
}  // namespace

Status DesktopShellProperties::show(const QString& path, QWidget* owner)
{
    const QFileInfo info(path);
    // A missing file is error kFileNotFound before any dialog is tried.
    if (path.isEmpty() || !info.exists())
        return VbError::fromNumber(vberr::kFileNotFound);
    if (askFileManager(info.absoluteFilePath()))
        return {};
    auto* dialog = new PropertiesDialog(info.absoluteFilePath(), owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return {};
}
