#include "shell/frmViewer.h"

void frmViewer::installExplorer()
{
}

// The command-line steps of start-up: open the explorer on the argument's folder.
void frmViewer::startupCommandLine(const QString& commandLine)
{
    Q_UNUSED(commandLine);
}
