#pragma once

#include "pictures/VbError.h"

#include <QListWidget>

// The folder list: the current path's ancestors (root first, indented) then its subfolders.
// Setting Path or double-clicking a folder re-reads it and emits Change.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    // 76 when the folder does not exist, 75 when it cannot be read; the list keeps its path then.
    Status setPath(const QString& path);
    void Refresh();

    // Folder at row i (ancestor or subfolder), empty outside.
    QString folderAt(int row) const;
    int ListCount() const { return count(); }

signals:
    void Change();

private:
    void fill();
    void activate(QListWidgetItem* item);

    QString m_path;
    QStringList m_folders;
};
