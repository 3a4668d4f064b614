/*
 * Fills a combo box with the mounted volumes and maps between entry texts, mount points and paths.
 * Refresh rebuilds the items and m_roots in step, so row i's mount point is m_roots[i], which
 * DrivePath and setDrive rely on. setDrive finds a row by entry text, mount point or any path
 * inside a volume. Change comes from a user's choice and from setDrive; Refresh blocks the box's
 * signals while it rebuilds.
 */
#include "platform/DriveListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
QString entryText(const QStorageInfo& volume)
{
    const QString label = volume.name();
    // For example, "/media/x" labelled "USB" is shown as "/media/x [USB]".
    return label.isEmpty() ? volume.rootPath() : volume.rootPath() + QStringLiteral(" [") + label + QLatin1Char(']');
}
}  // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    Refresh();
    // activated fires only for a user's choice, so setCurrentIndex elsewhere does not emit Change
    // through this connection.
    connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
}

void DriveListBox::Refresh()
{
    // The mount point is taken before clear so the same volume can be selected again afterwards.
    const QString current = DrivePath();
    QSignalBlocker block(this);
    clear();
    m_roots.clear();
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // The root volume comes first, the rest by mount point. The loop skips repeated mount points,
    // so the first valid volume for each one wins.
    std::stable_sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        if (a.isRoot() != b.isRoot())
            return a.isRoot();
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || m_roots.contains(volume.rootPath()))
            continue;
        m_roots.append(volume.rootPath());
        addItem(entryText(volume));
    }
    // Row 0 is "/" even when mountedVolumes did not report it, or did not sort it first.
    if (m_roots.isEmpty() || m_roots.first() != QLatin1String("/")) {
        m_roots.prepend(QStringLiteral("/"));
        insertItem(0, QStringLiteral("/"));
    }
    const qsizetype keep = m_roots.indexOf(current);
    // A selection whose volume is gone falls back to row 0, "/".
    setCurrentIndex(keep >= 0 ? int(keep) : 0);
}

QString DriveListBox::Drive() const
{
    return currentText();
}

QString DriveListBox::DrivePath() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_roots.size() ? m_roots[i] : QString();
}

QString DriveListBox::rootOfText(const QString& driveText)
{
    if (driveText.endsWith(QLatin1Char(']'))) {
        // "/media/x [USB]" gives "/media/x". The open > 0 test keeps a text that starts with " ["
        // whole.
        const qsizetype open = driveText.lastIndexOf(QStringLiteral(" ["));
        if (open > 0)
            return driveText.left(open);
    }
    return driveText;
}

QString DriveListBox::volumeOf(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    // Climbs to the nearest existing ancestor, so a path not yet created still finds its volume.
    // The climb stops at "/".
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo volume(existing.isEmpty() ? QStringLiteral("/") : existing);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

Status DriveListBox::setDrive(const QString& pathOrText)
{
    QString root = rootOfText(pathOrText);
    qsizetype index = m_roots.indexOf(root);
    if (index < 0) {
        // A text that is neither a listed entry nor an existing path is refused before any lookup.
        if (!QFileInfo::exists(root))
            return VbError::fromNumber(vberr::kDeviceUnavailable);
        root = volumeOf(root);
        index = m_roots.indexOf(root);
        if (index < 0) {
            // A volume mounted since the last Refresh is picked up by re-reading the list. Refresh
            // keeps the current selection.
            Refresh();
            index = m_roots.indexOf(root);
        }
    }
    // A listed but unreadable mount point is refused, and the selection stays as it was.
    if (index < 0 || !QFileInfo(m_roots[index]).isReadable())
        return VbError::fromNumber(vberr::kDeviceUnavailable);
    setCurrentIndex(int(index));
    emit Change();
    return {};
}
