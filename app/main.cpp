#include "platform/ExitAfterFirstFrame.h"
#include "platform/ProcessInfo.h"
#include "platform/QuitFlag.h"
#include "shell/Application.h"
#include "shell/RealServices.h"
#include "shell/frmViewer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // The picture's name is read before the toolkit takes its options out of argv.
    processinfo::CommandLine commandLine(argc, argv);
    QApplication app(commandLine.toolkitArgc(), commandLine.toolkitArgv());
    configureApplication(app);
    RealServices services;
    frmViewer window(services.services(), commandLine.argument());
    services.setOwner(&window);
    ExitAfterFirstFrame::installIfAsked(window);
    window.show();
    const int code = app.exec();
    if (services.services().quitting.raised()) {
        // Decodes still running on worker threads are abandoned, not waited for.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
