#pragma once

#include "pictures/VbError.h"

#include <QString>

// The desktop's trash (freedesktop Trash specification), where a deleted file waits until the
// user empties it.
class Trash {
public:
    virtual ~Trash() = default;
    // Whether the volume holding `path` has a trash this user may put it in.
    virtual bool hasTrash(const QString& path) const = 0;
    // Moves the file into the trash; where it lies there. Nothing changes on a failure.
    virtual Result<QString> moveToTrash(const QString& path) = 0;
    // Puts a trashed file back at `original`, which must not exist, and forgets its entry.
    virtual Status restore(const QString& trashed, const QString& original) = 0;
    // Deletes the file for good.
    virtual Status remove(const QString& path) = 0;
};

// The trash of the user's home ($XDG_DATA_HOME/Trash) for files on the home's volume, and a
// volume's own ($topdir/.Trash/$uid or $topdir/.Trash-$uid) for files elsewhere, through
// QFile::moveToTrash.
class DesktopTrash : public Trash {
public:
    bool hasTrash(const QString& path) const override;
    Result<QString> moveToTrash(const QString& path) override;
    Status restore(const QString& trashed, const QString& original) override;
    Status remove(const QString& path) override;

    // The error of a file operation that failed on `path`: gone, or not allowed.
    static VbError fileError(const QString& path);
};
