/*
 * Prepares the process environment before building each engine, because the engine reads it only
 * when it first starts.
 */
#include "browser/engine/WebEngineModule.h"

#include "browser/engine/WebEngineBrowser.h"
#include "browser/engine/WebEngineEnvironment.h"

std::unique_ptr<BrowserEngine> WebEngineModule::createBrowser(QWidget& host, BrowserEngineEvents events)
{
    prepareWebEngineEnvironment();
    return std::make_unique<WebEngineBrowser>(host, std::move(events));
}
