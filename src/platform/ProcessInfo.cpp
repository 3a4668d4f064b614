/*
 * Splits the command line between the toolkit and the picture's name and keeps main's argv for the
 * application object.
 */
#include "platform/ProcessInfo.h"

#include <QCoreApplication>
#include <QFile>

namespace processinfo {

SplitArguments splitArguments(const QStringList& arguments)
{
    // Searching from 1 keeps the program's own name from counting: [prog, -style, --, a, b] gives
    // "a b" and 2.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"), 1);
    if (end < 0)
        return {arguments.mid(1).join(QLatin1Char(' ')), arguments.isEmpty() ? 0 : 1};
    return {arguments.mid(end + 1).join(QLatin1Char(' ')), int(end)};
}

QString commandArgument(const QStringList& arguments)
{
    return splitArguments(arguments).argument;
}

CommandLine::CommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const SplitArguments split = splitArguments(arguments);
    m_argument = split.argument;
    m_argc = split.toolkitCount;
    // The kept pointers are main's own strings, so argv must outlive this object.
    m_argv.assign(argv, argv + m_argc);
    m_argv.push_back(nullptr);
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace processinfo
