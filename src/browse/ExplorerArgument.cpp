#include "browse/ExplorerArgument.h"

#include <QDir>

namespace explorerargument {

QString withoutQuotes(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('"')))
        return argument;
    QString s = argument;
    s.chop(1);
    return s.mid(1);
}

QString resolved(const QString& path, const QString& workingFolder)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return joined(workingFolder, path);
}

QString folderOf(const QString& path)
{
    QString s = path;
    do {
        s.chop(1);
    } while (!s.isEmpty() && !s.endsWith(QLatin1Char('/')));
    return s;
}

QString listFolder(const QString& folder)
{
    if (folder == QLatin1String("/") || !folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder.left(folder.size() - 1);
}

QString joined(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

}  // namespace explorerargument
