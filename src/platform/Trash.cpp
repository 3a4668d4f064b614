/*
 * Works with the freedesktop trash through POSIX calls. hasTrash checks whether the file's volume
 * has a writable trash, or a place where one could be made. moveToTrash and remove rely on QFile
 * and turn failures into not-found or access errors. restore renames the file back without
 * replacing anything, then deletes its .trashinfo entry.
 */
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder this user may make entries in.
bool writableFolder(const QString& folder)
{
    // Write permission lets entries be added, and execute permission lets them be reached; access
    // checks the real user's rights.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// $topdir/.Trash: a real folder (not a link) with the sticky bit, as the freedesktop trash rules ask.
bool sharedTrashUsable(const QString& topdir)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(QDir(topdir).filePath(QStringLiteral(".Trash")));
    // lstat refuses a symbolic link named .Trash instead of following it.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_ISVTX) == 0)
        return false;
    const QString own = QDir(QFile::decodeName(path)).filePath(QString::number(::getuid()));
    // The shared trash is usable when this user's own subfolder is writable, or, if that subfolder
    // is absent, when the shared folder lets it be made.
    return QFileInfo(own).isDir() ? writableFolder(own) : writableFolder(QFile::decodeName(path));
}

}  // namespace

VbError DesktopTrash::fileError(const QString& path)
{
    if (!QFileInfo::exists(path))
        return VbError::fromNumber(vberr::kFileNotFound);
    return VbError::fromNumber(vberr::kPathFileAccess);
}

bool DesktopTrash::hasTrash(const QString& path) const
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    // A read-only or unknown volume holds no trash.
    if (!volume.isValid() || volume.isReadOnly())
        return false;
    if (volume == QStorageInfo(QDir::homePath())) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString trash = QDir(data).filePath(QStringLiteral("Trash"));
        // When the Trash folder is missing, the data folder is created if needed and must be
        // writable so the trash can be made there.
        return QFileInfo(trash).isDir() ? writableFolder(trash) : QDir().mkpath(data) && writableFolder(data);
    }
    const QString topdir = volume.rootPath();
    if (sharedTrashUsable(topdir))
        return true;
    const QString own = QDir(topdir).filePath(QStringLiteral(".Trash-") + QString::number(::getuid()));
    // The per-user .Trash-uid folder must be writable, or, if it is absent, the volume's top
    // folder must let it be made.
    return QFileInfo(own).isDir() ? writableFolder(own) : writableFolder(topdir);
}

Result<QString> DesktopTrash::moveToTrash(const QString& path)
{
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed))
        return fileError(path);
    return trashed;
}

Status DesktopTrash::restore(const QString& trashed, const QString& original)
{
    // Either an existing file or a dangling link at the original place refuses the restore; exists
    // alone misses a dangling link.
    if (QFileInfo::exists(original) || QFileInfo(original).isSymLink())
        return VbError::fromNumber(vberr::kPathFileAccess);
    if (!QFileInfo::exists(trashed))
        return VbError::fromNumber(vberr::kFileNotFound);
    // A rename keeps the file itself (its bytes, times and permissions) and never replaces a
    // file that came to the place meanwhile.
    const QByteArray from = QFile::encodeName(trashed);
    const QByteArray to = QFile::encodeName(original);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // EINVAL means the file system lacks RENAME_NOREPLACE; a hard link then also refuses to
        // replace, and the trashed name is unlinked afterwards.
        if (errno != EINVAL || ::link(from.constData(), to.constData()) != 0)
            return VbError::fromNumber(vberr::kPathFileAccess);
        ::unlink(from.constData());
    }
    // $trash/files/<name> has its description in $trash/info/<name>.trashinfo.
    const QFileInfo inTrash(trashed);
    QDir trash(inTrash.absolutePath());
    // cdUp goes from files/ up to the trash folder; if it fails, the info entry stays.
    if (trash.cdUp())
        QFile::remove(trash.filePath(QStringLiteral("info/") + inTrash.fileName() + QStringLiteral(".trashinfo")));
    return {};
}

Status DesktopTrash::remove(const QString& path)
{
    if (!QFile::remove(path))
        return fileError(path);
    return {};
}
