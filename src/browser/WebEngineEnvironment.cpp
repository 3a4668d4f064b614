#include "browser/WebEngineEnvironment.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

void prepareWebEngineEnvironment()
{
    // The engine shares its GL context with the widgets; Qt asks for this before the app exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("nimbora: running as root, so the web browser's sandbox is disabled "
                   "(Chromium cannot sandbox a root process)\n",
                   stderr);
    }
}
