/*
 * Splits a classic pipe-separated dialog filter into description/pattern entries and turns each
 * entry into one Qt name-filter string for a file dialog.
 */
#include "platform/VbFilter.h"

QList<FilterEntry> parseVbFilter(const QString& filter)
{
    QList<FilterEntry> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, and a last part with no pattern part after it is dropped, so
    // "Text|*.txt|" gives a single entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry;
        entry.description = parts[i].trimmed();
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
            const QString p = pattern.trimmed();
            if (!p.isEmpty())
                entry.patterns.append(p);
        }
        if (entry.patterns.isEmpty())
            continue;  // a description without patterns filters nothing
        // An entry with patterns but a blank description is named by its patterns: "|*.a; *.b"
        // gets the description "*.a;*.b".
        if (entry.description.isEmpty())
            entry.description = entry.patterns.join(QLatin1Char(';'));
        entries.append(entry);
    }
    return entries;
}

QString toQtNameFilter(const FilterEntry& entry)
{
    QStringList globs;
    for (const QString& p : entry.patterns) {
        const QString glob = p == QLatin1String("*.*") ? QStringLiteral("*") : p;
        // Duplicates are dropped after "*.*" has been mapped, so the patterns "*.*;*" give just
        // "(*)".
        if (!globs.contains(glob))
            globs.append(glob);
    }
    return entry.description + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList toQtNameFilters(const QList<FilterEntry>& entries)
{
    QStringList filters;
    for (const FilterEntry& e : entries)
        filters.append(toQtNameFilter(e));
    return filters;
}
