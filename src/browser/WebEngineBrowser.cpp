/*
 * Drives a QWebEngineView that is built inside the host on first need, either on the host's Show
 * event or on any command. Every command goes through ensureView, so a command issued before the
 * host is shown still creates the view. The two option getters read the view only if it already
 * exists. Loads are reported through BrowserControl's own signals.
 */
#include "browser/WebEngineBrowser.h"

#include "browser/FreezeScript.h"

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

WebEngineBrowser::WebEngineBrowser(QWidget* host, QObject* parent) : BrowserControl(parent), host_(host)
{
    host_->installEventFilter(this);
}

WebEngineBrowser::~WebEngineBrowser()
{
    // A page must go before its profile.
    delete view_.data();
    // The view owns the page, which is reparented in ensureView, so deleting the view first
    // removes the page. The profile has no parent, so it is deleted here by hand.
    delete profile_;
}

bool WebEngineBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && event->type() == QEvent::Show && !view_)
        ensureView();
    return BrowserControl::eventFilter(watched, event);
}

QWebEngineView* WebEngineBrowser::ensureView()
{
    if (view_)
        return view_;
    // Off the record: history, cache and cookies live for the run only, nothing is written.
    profile_ = new QWebEngineProfile();
    auto* page = new QWebEnginePage(profile_);
    view_ = new QWebEngineView(host_);
    view_->setObjectName(QStringLiteral("WebBrowser1View"));
    // The page was constructed with no QObject parent; giving it the view as parent makes it die
    // with the view.
    page->setParent(view_);
    view_->setPage(page);
    auto* layout = new QVBoxLayout(host_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->show();
    // Signal-to-signal connections: each load's start and finish reach the commands as
    // DownloadBegin and DownloadComplete. The finished signal's success flag is dropped, so a
    // failed load also ends the download state.
    connect(view_, &QWebEngineView::loadStarted, this, &BrowserControl::DownloadBegin);
    connect(view_, &QWebEngineView::loadFinished, this, &BrowserControl::DownloadComplete);
    return view_;
}

void WebEngineBrowser::Navigate(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    // fromUserInput turns a bare host such as example.org into an http address and an absolute
    // path into a file address. An address it cannot parse is dropped without a message.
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
    // The profile exists only once the view does, so the view is created first.
    ensureView();
    profile_->clearHttpCache();
}

void WebEngineBrowser::clearCookies()
{
    ensureView();
    profile_->cookieStore()->deleteAllCookies();
}

bool WebEngineBrowser::imagesEnabled() const
{
    return !view_ || view_->settings()->testAttribute(QWebEngineSettings::AutoLoadImages);
}

void WebEngineBrowser::setImagesEnabled(bool on)
{
    ensureView()->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
}

bool WebEngineBrowser::javaScriptEnabled() const
{
    return !view_ || view_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void WebEngineBrowser::setJavaScriptEnabled(bool on)
{
    ensureView()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}
