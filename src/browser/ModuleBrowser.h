#pragma once

#include "browser/BrowserControl.h"
#include "contracts/BrowserEngine.h"

#include <functional>
#include <memory>

class QLabel;
class QWidget;

// The browser whose engine lives in a module of its own: the module is opened the first time
// something needs the engine (the host shown, a navigation, an option), never at start-up.
// When the module cannot be opened, the host says so and the commands do nothing.
class ModuleBrowser : public BrowserControl, public BrowserOptions {
    Q_OBJECT
public:
    // Opens the module and gives its root, or nullptr with the reason in *why.
    using Opener = std::function<BrowserEngineFactory*(QString* why)>;

    ModuleBrowser(QWidget& host, Opener open, QObject* parent = nullptr);
    ~ModuleBrowser() override;

    void Navigate(const QString& address) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh() override;
    void FreezeAnimations() override;

    void clearHistory() override;
    void clearCache() override;
    void clearCookies() override;
    bool imagesEnabled() const override;
    void setImagesEnabled(bool on) override;
    bool javaScriptEnabled() const override;
    void setJavaScriptEnabled(bool on) override;

    bool engineOpened() const { return m_engine != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The engine, opened on the first call; nullptr when its module cannot be opened.
    BrowserEngine* engine();
    // Passes the call on to the engine when there is one.
    template <class Call, class... Args>
    void forward(Call call, const Args&... args)
    {
        if (BrowserEngine* e = engine())
            (e->*call)(args...);
    }
    void showFailure(const QString& why);

    QWidget& m_host;
    Opener m_open;
    std::unique_ptr<BrowserEngine> m_engine;
    QLabel* m_failure = nullptr;
};
