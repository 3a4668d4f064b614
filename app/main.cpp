#include "browser/WebEngineEnvironment.h"
#include "platform/ProcessInfo.h"
#include "platform/RealServices.h"
#include "shell/Application.h"
#include "shell/frmViewer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    configureApplication(app);
    RealServices services;
    frmViewer window(services.services(), processinfo::commandArgument());
    services.setOwner(&window);
    window.show();
    return app.exec();
}
