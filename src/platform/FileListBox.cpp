/*
 * Lists the file names of one folder. read checks the folder, then gets its names from namesIn,
 * which filters them with matchesPattern and sorts them naturally, then replaces the items with
 * signals blocked. setPath adds PathChange on top of read. setPattern, setHidden, setSystem and
 * Refresh re-read the current folder and only log a failure. m_path holds the last folder read
 * successfully.
 */
#include "platform/FileListBox.h"

#include "pictures/FailureLog.h"
#include "platform/NaturalSort.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

bool FileListBox::matchesPattern(const QString& name, const QString& pattern)
{
    // For example, "*.txt; *.doc" gives two globs once each is trimmed.
    const QStringList globs = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool any = false;
    for (const QString& raw : globs) {
        const QString glob = raw.trimmed();
        if (glob.isEmpty())
            continue;
        any = true;
        // A shortcut for both forms of "all": "*.*" taken as a glob would need a dot, yet here
        // "README" matches it too.
        if (glob == QLatin1String("*") || glob == QLatin1String("*.*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(glob),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    // A pattern with no glob in it, such as "" or " ; ", lets every name through.
    return !any;  // no pattern means every file
}

QStringList FileListBox::namesIn(const QString& folder, const QString& pattern, bool hidden)
{
    // Qt's System means FIFOs, sockets and devices, and Files keeps links to them: opening one
    // blocks or never ends. Only regular files, links resolved, are listed, whatever System says.
    QDir::Filters filters = QDir::Files;
    if (hidden)
        filters |= QDir::Hidden;
    QStringList names;
    // Without QDir::Hidden, dot-files are skipped. isFile follows links, so a link to a folder,
    // device or socket is dropped.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(filters))
        if (entry.isFile() && matchesPattern(entry.fileName(), pattern))
            names.append(entry.fileName());
    naturalSort(names);
    return names;
}

Status FileListBox::read(const QString& path)
{
    const QFileInfo info(path);
    // An empty path, a missing path and a path to a file all give kPathNotFound.
    if (path.isEmpty() || !info.isDir())
        return VbError::fromNumber(vberr::kPathNotFound);
    // Listing a folder needs read permission, and entering it needs execute permission.
    if (!info.isReadable() || !info.isExecutable())
        return VbError::fromNumber(vberr::kPathFileAccess);
    // Both checks come before m_path or the items change, so a refused folder leaves the list and
    // its path as they were.
    const QStringList names = namesIn(path, m_pattern, m_hidden);
    // The stored path is absolute and cleaned, so "a/../b" is kept as the current folder plus
    // "/b".
    m_path = QDir::cleanPath(info.absoluteFilePath());
    // Blocking signals keeps clear and addItems from firing item and selection signals while the
    // list is rebuilt.
    QSignalBlocker block(this);
    clear();
    addItems(names);
    return {};
}

Status FileListBox::setPath(const QString& path)
{
    Status status = read(path);
    if (status)
        emit PathChange();
    return status;
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    // Nothing is re-read before a folder has been set.
    if (!m_path.isEmpty())
        failure::stepOver(lcPlatform(), read(m_path), "re-reading the file list");
}

void FileListBox::setHidden(bool on)
{
    m_hidden = on;
    if (!m_path.isEmpty())
        failure::stepOver(lcPlatform(), read(m_path), "re-reading the file list");
}

void FileListBox::setSystem(bool on)
{
    m_system = on;
    // m_system does not reach namesIn, so the re-read shows the same names.
    if (!m_path.isEmpty())
        failure::stepOver(lcPlatform(), read(m_path), "re-reading the file list");
}

void FileListBox::setMultiSelect(int mode)
{
    // Any other value, negative ones included, gives single selection.
    setSelectionMode(mode == 2       ? QAbstractItemView::ExtendedSelection
                         : mode == 1 ? QAbstractItemView::MultiSelection
                                     : QAbstractItemView::SingleSelection);
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    // An index out of range has no item and gives an empty string.
    return it ? it->text() : QString();
}

QString FileListBox::FileName() const
{
    return List(currentRow());
}

void FileListBox::setListIndex(int index)
{
    setCurrentRow(index);
}

bool FileListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void FileListBox::setSelected(int index, bool on)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(on);
}

void FileListBox::Refresh()
{
    if (!m_path.isEmpty())
        // clear() drops the selection; an unreadable folder keeps the list as it was.
        failure::stepOver(lcPlatform(), read(m_path), "re-reading the file list");
}
