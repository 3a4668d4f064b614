#pragma once

#include "contracts/BrowserEngine.h"

#include <QObject>

// The root of the browser module (browserengine.so): builds the Qt WebEngine browser.
class WebEngineModule : public QObject, public BrowserEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NimboraBrowserEngineFactory_iid)
    Q_INTERFACES(BrowserEngineFactory)
public:
    std::unique_ptr<BrowserEngine> createBrowser(QWidget& host, BrowserEngineEvents events) override;
};
