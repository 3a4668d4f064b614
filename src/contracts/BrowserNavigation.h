#pragma once

class QString;

// What the browser commands ask of the embedded browser. Every call returns at once; loading
// goes on in the browser, which reports each download's start and end.
class BrowserNavigation {
public:
    virtual ~BrowserNavigation() = default;
    // An address or a local file path, as typed. An empty address loads nothing.
    virtual void Navigate(const QString& address) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // Halts the animated pictures of the page where they stand.
    virtual void FreezeAnimations() = 0;
};
