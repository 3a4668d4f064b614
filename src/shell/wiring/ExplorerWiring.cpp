/*
 * Creates the explorer panel inside Frameexplora, rooted at the program folder. It also runs the
 * command-line start-up against that panel using the current directory and the program folder.
 */
#include "shell/wiring/ExplorerWiring.h"

#include "browse/ExplorerPanel.h"
#include "browse/ExplorerStartup.h"
#include "platform/ProcessInfo.h"

#include <QDir>
#include <QFrame>

ExplorerPanel& wiring::installExplorer(QFrame& Frameexplora, PicturePool& pool, PictureViews& views,
                                       MessageBoxes& messages, ShellPort& shell, StatusLine& status)
{
    auto* explorer =
        new ExplorerPanel(&Frameexplora, pool, &views, messages, shell, status, processinfo::programFolder());
    explorer->setObjectName(QStringLiteral("explorerPanel"));
    return *explorer;
}

void wiring::startExplorer(ExplorerPanel& explorer, ShellPort& shell, MessageBoxes& messages,
                           const QString& commandLine)
{
    // The startup object is a temporary that lives only for this run call.
    ExplorerStartup(explorer, shell, messages).run(commandLine, QDir::currentPath(), processinfo::programFolder());
}
