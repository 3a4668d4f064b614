/*
 * Runs a launcher row in two steps. First it asks the row's question, if the row has one, and
 * stops unless the user picks the affirmative button. Then commandFor picks the row's first
 * candidate whose program the finder locates. The finder can be injected; when none is given it
 * searches PATH.
 */
#include "launcher/Launcher.h"

#include "launcher/LauncherLog.h"
#include "pictures/FailureLog.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"

#include <QProcess>
#include <QStandardPaths>

Launcher::Launcher(MessageBoxes& messages, ProgramStarter& programs, ProgramFinder finder)
    : m_messages(messages), m_programs(programs), m_finder(std::move(finder))
{
    // Replacing an empty finder means commandFor can always call m_finder.
    if (!m_finder)
        m_finder = [](const QString& program) { return QStandardPaths::findExecutable(program); };
}

QString Launcher::commandFor(const LauncherRow& row) const
{
    for (const QString& candidate : row.candidates) {
        // splitCommand honours quotes, so only the first word is looked up: "foo --bar" checks
        // foo. An empty candidate splits to nothing and is skipped.
        const QStringList parts = QProcess::splitCommand(candidate);
        if (!parts.isEmpty() && !m_finder(parts.first()).isEmpty())
            return candidate;
    }
    return {};
}

void Launcher::run(const LauncherRow& row)
{
    const bool system = row.kind == LauncherRow::Kind::SystemCommand;
    if (!row.question.isEmpty()) {
        // System commands ask Yes/No, other rows OK/Cancel. The answer must be the affirmative
        // button of that same pair.
        const int answer = m_messages.MsgBox(row.question, system ? msgbox::Buttons::YesNo : msgbox::Buttons::OkCancel,
                                             msgbox::Icon::Information, QStringLiteral("Pregunta"));
        if (answer != (system ? msgbox::kYes : msgbox::kOk))
            return;
    }
    const QString command = commandFor(row);
    if (command.isEmpty())
        return;
    // A row whose program will not start does nothing, as one whose program is missing.
    failure::stepOver(lcLauncher(),
                      m_programs.start(command, system ? windowstyle::kMinimizedFocus : windowstyle::kNormalFocus),
                      "starting a launcher program");
}
