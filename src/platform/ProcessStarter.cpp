/*
 * Starts other programs detached and without a shell. A command line is split by QProcess's
 * quoting rules. Its first word is then resolved, either as a path that must be an executable file
 * or as a bare name looked up on PATH, and the remaining words become the arguments. Any failure
 * to find or start a program becomes error 53, naming the program as written.
 */
#include "platform/ProgramStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
VbError cannotStart(const QString& program)
{
    return VbError::withText(vberr::kFileNotFound, QStringLiteral("No se ha encontrado el archivo %1.").arg(program));
}

// A program named with a folder must exist there; a bare name is looked up on PATH.
QString resolve(const QString& program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}
}  // namespace

Status ProcessStarter::start(const QString& commandLine, int windowStyle)
{
    Q_UNUSED(windowStyle);  // the desktop decides how a new window shows
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return cannotStart(commandLine);
    // takeFirst removes the program from parts, so only the arguments are left there.
    const QString program = resolve(parts.takeFirst());
    if (program.isEmpty() || !QProcess::startDetached(program, parts))
        return cannotStart(QProcess::splitCommand(commandLine).value(0));
    return {};
}

Status ProcessStarter::startFirstFound(const QStringList& candidates, const QStringList& args)
{
    for (const QString& candidate : candidates) {
        const QString program = resolve(candidate);
        if (!program.isEmpty())
            return QProcess::startDetached(program, args) ? Status() : cannotStart(candidate);
    }
    // No candidate resolved, so the error names the first one; an empty list gives an empty name.
    return cannotStart(candidates.value(0));
}
