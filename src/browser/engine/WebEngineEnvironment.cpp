/*
 * Turns off the engine's sandbox through its environment variable, only for a root process, and
 * leaves untouched any value the user has already set.
 */
#include "browser/engine/WebEngineEnvironment.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

void prepareWebEngineEnvironment()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("nimbora: running as root, so the web browser's sandbox is disabled "
                   "(Chromium cannot sandbox a root process)\n",
                   stderr);
    }
}
