#pragma once

#include "pictures/VbError.h"

#include <QListWidget>
#include <QStringList>

// The file list: names only, sorted as a file manager sorts (natural, case-insensitive),
// filtered by Pattern (';'-separated globs, case-insensitive, empty = every file). Hidden lists
// dot-files; System lists nothing more here (there are no system files).
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    // Re-reads the folder and emits PathChange. 76 missing folder, 75 unreadable.
    Status setPath(const QString& path);
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);  // re-reads
    bool Hidden() const { return m_hidden; }
    void setHidden(bool on);  // re-reads
    bool System() const { return m_system; }
    void setSystem(bool on);
    // 0 single, 1 simple, 2 extended.
    void setMultiSelect(int mode);

    int ListCount() const { return count(); }
    QString List(int index) const;
    // The clicked (current) name, without folder.
    QString FileName() const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    // Re-reads the folder; the selection is cleared.
    void Refresh();

    // Whether `name` matches a ';'-separated pattern (case-insensitive; "*.*" matches all).
    static bool matchesPattern(const QString& name, const QString& pattern);
    // The names a list with this pattern and Hidden setting shows for `folder`, in its order
    // (empty when the folder cannot be read).
    static QStringList namesIn(const QString& folder, const QString& pattern, bool hidden);

signals:
    void PathChange();
    void Click();
    void DblClick();

private:
    Status read(const QString& path);

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_hidden = false;
    bool m_system = false;
};
