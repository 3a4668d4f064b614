/*
 * Strips quotes, resolves relative paths against the working folder, and splits or trims folders,
 * always treating '/' as the separator.
 */
#include "browse/ExplorerArgument.h"

#include <QDir>

namespace explorerargument {

QString withoutQuotes(const QString& argument)
{
    const QLatin1Char quote('"');
    // The size check keeps a lone '"' as it is, since that one character both starts and ends the
    // argument.
    if (argument.size() < 2 || !argument.startsWith(quote) || !argument.endsWith(quote))
        return argument;
    return argument.mid(1, argument.size() - 2);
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
    // Chopping before testing skips a final '/': "/fotos/a.jpg" ends at "/fotos/", and a bare name
    // ends empty.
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
