/*
 * Stands in for both the browser control and its options: every navigation, stop, freeze and
 * clearing command appends one text entry to a single list in call order. Tests can then compare
 * exact sequences, while the image and JavaScript switches are plain flags that an options dialog
 * reads and flips.
 */
#pragma once

#include "browser/BrowserControl.h"
#include "contracts/BrowserOptions.h"
#include "support/FakeShellPort.h"

#include <QStringList>

// Records the browser calls as "Navigate <address>", "GoBack"...; never loads anything.
class FakeBrowser : public BrowserControl, public BrowserOptions {
public:
    void Navigate(const QString& address) override { calls << QStringLiteral("Navigate ") + address; }
    void GoBack() override { calls << QStringLiteral("GoBack"); }
    void GoForward() override { calls << QStringLiteral("GoForward"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    void FreezeAnimations() override { calls << QStringLiteral("FreezeAnimations"); }

    void clearHistory() override { calls << QStringLiteral("clearHistory"); }
    void clearCache() override { calls << QStringLiteral("clearCache"); }
    void clearCookies() override { calls << QStringLiteral("clearCookies"); }
    bool imagesEnabled() const override { return images; }
    void setImagesEnabled(bool on) override { images = on; }
    bool javaScriptEnabled() const override { return javaScript; }
    void setJavaScriptEnabled(bool on) override { javaScript = on; }

    // Both interfaces append here, so one comparison covers their relative order; tests clear it
    // to check only later steps.
    QStringList calls;
    bool images = true;
    bool javaScript = true;
};

// Records the mode switches by name.
