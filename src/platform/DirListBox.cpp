/*
 * Lists folders as the classic directory list box does: the current path's ancestors from the root
 * down, each two spaces deeper, then its subfolders in natural order one step deeper. m_folders
 * holds each row's full path, so a row number maps straight to a folder. setPath checks and stores
 * the path, fill rebuilds both lists, and a double click moves into the chosen row.
 */
#include "platform/DirListBox.h"

#include "pictures/FailureLog.h"
#include "platform/NaturalSort.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFileInfo>

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::activate);
    failure::stepOver(lcPlatform(), setPath(QDir::currentPath()), "listing the current folder");
}

QString DirListBox::folderAt(int row) const
{
    return row >= 0 && row < m_folders.size() ? m_folders[row] : QString();
}

Status DirListBox::setPath(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isDir())
        return VbError::fromNumber(vberr::kPathNotFound);
    QDir dir(info.absoluteFilePath());
    // A folder must be readable and enterable to be listed; otherwise the result is
    // kPathFileAccess and the list stays as it was.
    if (!info.isReadable() || !info.isExecutable())
        return VbError::fromNumber(vberr::kPathFileAccess);
    m_path = QDir::cleanPath(dir.absolutePath());
    fill();
    emit Change();
    return {};
}

void DirListBox::Refresh()
{
    fill();
}

void DirListBox::fill()
{
    // Signals are blocked while the rows are rebuilt, so clearing and refilling emit no selection
    // changes of their own.
    QSignalBlocker block(this);
    clear();
    m_folders.clear();

    // Ancestors, root first, each indented one step more.
    QStringList chain;
    for (QDir d(m_path);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        addItem(QString(depth * 2, QLatin1Char(' ')) + name);
        m_folders.append(folder);
        ++depth;
    }
    // The last ancestor row is m_path itself: for /usr/lib the rows are "/", "  usr" and "
    // lib", and row 2 becomes current.
    const int current = count() - 1;

    // Qt lists a link to a device under Dirs as well as Files; only real folders belong here.
    QStringList subfolders;
    for (const QFileInfo& entry : QDir(m_path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.isDir())
            subfolders.append(entry.fileName());
    naturalSort(subfolders);
    for (const QString& name : subfolders) {
        addItem(QString(depth * 2, QLatin1Char(' ')) + name);
        m_folders.append(QDir(m_path).filePath(name));
    }
    setCurrentRow(current);
}

void DirListBox::activate(QListWidgetItem* item)
{
    const QString folder = folderAt(row(item));
    if (!folder.isEmpty())
        // An unreadable folder keeps the list as it was.
        failure::stepOver(lcPlatform(), setPath(folder), "opening a folder of the list");
}
