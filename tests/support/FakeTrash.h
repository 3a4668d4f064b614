#pragma once

#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

// A trash in a temporary folder of the test's own: files really leave their folder and come
// back, and the desktop's trash is never touched. `available` false stands for a volume
// without a trash.
class FakeTrash : public Trash {
public:
    bool hasTrash(const QString&) const override { return available; }
    Result<QString> moveToTrash(const QString& path) override
    {
        const QString trashed = m_folder.filePath(QString::number(trashedPaths.size()) + QFileInfo(path).fileName());
        if (!available || !QFile::rename(path, trashed))
            return DesktopTrash::fileError(path);
        trashedPaths << path;
        return trashed;
    }
    Status restore(const QString& trashed, const QString& original) override
    {
        if (QFileInfo::exists(original) || !QFile::rename(trashed, original))
            return VbError::fromNumber(vberr::kPathFileAccess);
        restoredPaths << original;
        return {};
    }
    Status remove(const QString& path) override
    {
        if (!QFile::remove(path))
            return DesktopTrash::fileError(path);
        removedPaths << path;
        return {};
    }

    bool available = true;
    QStringList trashedPaths;
    QStringList restoredPaths;
    QStringList removedPaths;

private:
    QTemporaryDir m_folder;
};
