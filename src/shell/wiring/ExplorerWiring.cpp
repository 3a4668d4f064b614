#include "shell/frmViewer.h"

#include "browse/ExplorerPanel.h"
#include "browse/ExplorerStartup.h"
#include "platform/ProcessInfo.h"

#include <QDir>
#include <QFrame>

void frmViewer::installExplorer()
{
    explorerPanel = new ExplorerPanel(Frameexplora, centre, services.messages, *this, processinfo::programFolder());
}

// The command-line steps of start-up: open the explorer on the argument's folder.
void frmViewer::startupCommandLine(const QString& commandLine)
{
    ExplorerStartup(*explorerPanel, *this, services.messages)
        .run(commandLine, QDir::currentPath(), processinfo::programFolder());
}
