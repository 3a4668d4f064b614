/*
 * Says whether a file exists. '*' and '?' in the last path component are matched against the
 * folder's regular and hidden entries. A name without wildcards goes straight to
 * QFileInfo::isFile, which rejects folders.
 */
#include "platform/FileExists.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Only '*' and '?' are wildcards; everything else, brackets included, stands for itself.
QRegularExpression wildcardPattern(const QString& name)
{
    QString pattern;
    for (QChar c : name) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must fit: "*.txt" matches "a.txt" but not "a.txt.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

}  // namespace

bool FileExists(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // Wildcards are only looked for in the file name; any in the folder part are taken as they
    // stand.
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return info.isFile();
    const QRegularExpression pattern = wildcardPattern(name);
    const QDir folder = info.dir();
    // The match is case-sensitive, since the pattern gets no case option.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (pattern.match(entry.fileName()).hasMatch())
            return true;
    }
    return false;
}
