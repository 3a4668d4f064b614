#pragma once

#include "contracts/BrowserEngine.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// The browser inside its host widget. The engine is costly to start, so the view is created
// the first time something needs it: the host being shown, a navigation or an option; until
// then the host stays an empty widget.
class WebEngineBrowser : public QObject, public BrowserEngine {
    Q_OBJECT
public:
    WebEngineBrowser(QWidget& host, BrowserEngineEvents events);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebEngineView* ensureView();

    QWidget& m_host;
    BrowserEngineEvents m_events;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
};
