#pragma once

#include "browser/BrowserControl.h"
#include "browser/BrowserOptions.h"

#include <QPointer>
#include <QWebEngineView>

class QWebEngineProfile;
class QWidget;

// The browser inside its host widget. The engine is costly to start, so the view is created
// the first time something needs it: the host being shown, a navigation or an option; until
// then the host stays an empty widget.
class WebEngineBrowser : public BrowserControl, public BrowserOptions {
    Q_OBJECT
public:
    explicit WebEngineBrowser(QWidget* host, QObject* parent = nullptr);
    ~WebEngineBrowser() override;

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

    // The engine's view, or nullptr while it has not been needed.
    QWebEngineView* view() const { return m_view; }
    QWebEngineView* ensureView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_host;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
};
