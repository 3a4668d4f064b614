#pragma once

#include <QObject>
#include <QString>

// The embedded browser as the commands use it. Every call returns at once; loading goes on in
// the browser, which reports each download's start and end.
class BrowserControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // An address or a local file path, as typed. An empty address loads nothing.
    virtual void Navigate(const QString& address) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // Halts the animated pictures of the page where they stand.
    virtual void FreezeAnimations() = 0;

signals:
    void DownloadBegin();
    void DownloadComplete();
};
