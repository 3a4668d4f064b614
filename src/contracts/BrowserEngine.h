#pragma once

#include "contracts/BrowserNavigation.h"
#include "contracts/BrowserOptions.h"

#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

// The embedded web engine as its module offers it. The engine lives in a module of its own,
// opened the first time the browser is needed, so start-up never loads it. It reports each
// download's start and end through the events it was built with.
class BrowserEngine : public BrowserNavigation, public BrowserOptions {};

struct BrowserEngineEvents {
    std::function<void()> downloadBegin;
    std::function<void()> downloadComplete;
};

// The root object of the browser module.
class BrowserEngineFactory {
public:
    virtual ~BrowserEngineFactory() = default;
    // The engine inside host, which must outlive it. Its view fills the host once the host is
    // shown or a command needs it.
    virtual std::unique_ptr<BrowserEngine> createBrowser(QWidget& host, BrowserEngineEvents events) = 0;
};

#define NimboraBrowserEngineFactory_iid "org.nimbora.BrowserEngineFactory/1"
Q_DECLARE_INTERFACE(BrowserEngineFactory, NimboraBrowserEngineFactory_iid)
