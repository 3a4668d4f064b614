/*
 * Forwards every navigation and option call to an engine built from a separately loaded module,
 * opened on the host's first Show or on the first call that needs it. Only one attempt is made:
 * success keeps the engine in m_engine, while failure puts a label into the host and m_failure.
 * Either result stops later attempts. The engine's download callbacks are re-emitted as
 * BrowserControl's signals.
 */
#include "browser/ModuleBrowser.h"

#include "browser/BrowserLog.h"
#include "pictures/FailureLog.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

ModuleBrowser::ModuleBrowser(QWidget& host, Opener open, QObject* parent)
    : BrowserControl(parent), m_host(host), m_open(std::move(open))
{
    // Watches the host so that its first Show can open the engine.
    m_host.installEventFilter(this);
}

ModuleBrowser::~ModuleBrowser() = default;

bool ModuleBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The browser view is the first thing that needs the engine.
    if (watched == &m_host && event->type() == QEvent::Show && !m_engine && !m_failure)
        engine();
    // The event is passed on and never consumed, so the host still shows.
    return BrowserControl::eventFilter(watched, event);
}

BrowserEngine* ModuleBrowser::engine()
{
    // A failed open is never retried: every later call returns nullptr, so the forwarded commands
    // do nothing.
    if (m_engine || m_failure)
        return m_engine.get();
    QString why;
    BrowserEngineFactory* factory = m_open(&why);
    if (!factory) {
        showFailure(why);
        return nullptr;
    }
    // The callbacks capture this; they are stored in the engine, which m_engine owns, so they
    // cannot outlive this object.
    m_engine = factory->createBrowser(m_host, {[this] { emit DownloadBegin(); }, [this] { emit DownloadComplete(); }});
    return m_engine.get();
}

void ModuleBrowser::showFailure(const QString& why)
{
    failure::told(lcBrowser(), "opening the web browser", QString(), VbError{0, why});
    m_failure = new QLabel(QStringLiteral("No se pudo abrir el navegador web: %1").arg(why), &m_host);
    m_failure->setObjectName(QStringLiteral("lblBrowserMissing"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    // The label fills the host in place of the view that would have been there.
    auto* layout = new QVBoxLayout(&m_host);
    layout->addWidget(m_failure);
    m_failure->show();
}

void ModuleBrowser::Navigate(const QString& address)
{
    forward(&BrowserEngine::Navigate, address);
}
void ModuleBrowser::GoBack()
{
    forward(&BrowserEngine::GoBack);
}
void ModuleBrowser::GoForward()
{
    forward(&BrowserEngine::GoForward);
}
void ModuleBrowser::Stop()
{
    forward(&BrowserEngine::Stop);
}
void ModuleBrowser::Refresh()
{
    forward(&BrowserEngine::Refresh);
}
void ModuleBrowser::FreezeAnimations()
{
    forward(&BrowserEngine::FreezeAnimations);
}
void ModuleBrowser::clearHistory()
{
    forward(&BrowserEngine::clearHistory);
}
void ModuleBrowser::clearCache()
{
    forward(&BrowserEngine::clearCache);
}
void ModuleBrowser::clearCookies()
{
    forward(&BrowserEngine::clearCookies);
}
void ModuleBrowser::setImagesEnabled(bool on)
{
    forward(&BrowserEngine::setImagesEnabled, on);
}
void ModuleBrowser::setJavaScriptEnabled(bool on)
{
    forward(&BrowserEngine::setJavaScriptEnabled, on);
}

// Until the engine is opened its settings are the defaults: pictures and scripts on.
bool ModuleBrowser::imagesEnabled() const
{
    return !m_engine || m_engine->imagesEnabled();
}
bool ModuleBrowser::javaScriptEnabled() const
{
    return !m_engine || m_engine->javaScriptEnabled();
}
