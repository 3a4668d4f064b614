/*
 * Implements the module's engine as a QWebEngineView, created in the host on first need and driven
 * by the BrowserEngine calls. Loads are reported by calling the two callbacks the engine was built
 * with. Because ModuleBrowser may build this engine during the host's own Show, the constructor
 * also checks visibility. Commands and setters all go through ensureView, while the getters report
 * defaults until a view exists.
 */
#include "browser/engine/WebEngineBrowser.h"

#include "browser/engine/FreezeScript.h"

#include <QEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

WebEngineBrowser::WebEngineBrowser(QWidget& host, BrowserEngineEvents events)
    : m_host(host), m_events(std::move(events))
{
    m_host.installEventFilter(this);
    // Opened because the browser view is being shown: the view is needed now.
    if (m_host.isVisible())
        ensureView();
}

WebEngineBrowser::~WebEngineBrowser()
{
    // A page must go before its profile.
    delete m_view.data();
    delete m_profile;
}

bool WebEngineBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_host && event->type() == QEvent::Show && !m_view)
        ensureView();
    // Always passes the event on, so the host still receives its Show.
    return QObject::eventFilter(watched, event);
}

QWebEngineView* WebEngineBrowser::ensureView()
{
    if (m_view)
        return m_view;
    // Off the record: history, cache and cookies live for the run only, nothing is written.
    m_profile = new QWebEngineProfile();
    auto* page = new QWebEnginePage(m_profile);
    m_view = new QWebEngineView(&m_host);
    m_view->setObjectName(QStringLiteral("WebBrowser1View"));
    page->setParent(m_view);
    m_view->setPage(page);
    auto* layout = new QVBoxLayout(&m_host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->show();
    // The finished flag is ignored, so a failed load still ends the download state.
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_events.downloadBegin(); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this] { m_events.downloadComplete(); });
    return m_view;
}

void WebEngineBrowser::Navigate(const QString& address)
{
    // Blank input does nothing and creates no view.
    if (address.trimmed().isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        ensureView()->load(url);
}

void WebEngineBrowser::GoBack()
{
    ensureView()->back();
}

void WebEngineBrowser::GoForward()
{
    ensureView()->forward();
}

void WebEngineBrowser::Stop()
{
    ensureView()->stop();
}

void WebEngineBrowser::Refresh()
{
    ensureView()->reload();
}

void WebEngineBrowser::FreezeAnimations()
{
    // The application's own script world: the page's scripts cannot see or stop it, and it
    // runs even when the page's JavaScript is switched off.
    ensureView()->page()->runJavaScript(freezeAnimationsScript(), QWebEngineScript::ApplicationWorld);
}

void WebEngineBrowser::clearHistory()
{
    ensureView()->history()->clear();
}

void WebEngineBrowser::clearCache()
{
    // ensureView is what creates m_profile; without this call the profile could still be null.
    ensureView();
    m_profile->clearHttpCache();
}

void WebEngineBrowser::clearCookies()
{
    ensureView();
    m_profile->cookieStore()->deleteAllCookies();
}

bool WebEngineBrowser::imagesEnabled() const
{
    // Read-only: with no view yet, this reports true without starting the engine.
    return !m_view || m_view->settings()->testAttribute(QWebEngineSettings::AutoLoadImages);
}

void WebEngineBrowser::setImagesEnabled(bool on)
{
    ensureView()->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
}

bool WebEngineBrowser::javaScriptEnabled() const
{
    return !m_view || m_view->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void WebEngineBrowser::setJavaScriptEnabled(bool on)
{
    ensureView()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}
