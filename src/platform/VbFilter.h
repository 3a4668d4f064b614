#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a dialog filter: "description|pattern;pattern".
struct FilterEntry {
    QString description;
    QStringList patterns;  // trimmed globs, "*.*" kept as written

    bool operator==(const FilterEntry&) const = default;
};

// Parses the classic "description|patterns|description|patterns..." form. A trailing "|", blanks
// around patterns and a description without patterns are tolerated (the last is dropped); blanks
// inside descriptions are kept.
QList<FilterEntry> parseVbFilter(const QString& filter);

// Qt's name filter for one entry: "description (p1 p2)"; "*.*" becomes "*" so files without an
// extension are listed as on the original platform.
QString toQtNameFilter(const FilterEntry& entry);
QStringList toQtNameFilters(const QList<FilterEntry>& entries);
