#pragma once

#include "pictures/VbError.h"

#include <QComboBox>
#include <QStringList>

// The drive list: mounted volumes, "/" first, each shown as its mount point plus " [label]"
// when it has one. Drive() is that text; DrivePath() the mount point.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    QString Drive() const;
    QString DrivePath() const;
    // Selects the volume holding `pathOrText` (a path, a mount point or an entry text) and emits
    // Change. A volume that cannot be read gives error 68 and keeps the selection.
    Status setDrive(const QString& pathOrText);
    // Re-reads the mounted volumes, keeping the selection when it still exists.
    void Refresh();

    // The mount point of the volume holding `path` ("the drive of a path").
    static QString volumeOf(const QString& path);
    // The mount point part of an entry text ("/media/x [LABEL]" -> "/media/x").
    static QString rootOfText(const QString& driveText);

signals:
    void Change();

private:
    QStringList m_roots;
};
