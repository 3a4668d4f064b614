#pragma once

// The browser's own options, as the options dialog changes them.
class BrowserOptions {
public:
    virtual ~BrowserOptions() = default;
    virtual void clearHistory() = 0;
    virtual void clearCache() = 0;
    virtual void clearCookies() = 0;
    virtual bool imagesEnabled() const = 0;
    virtual void setImagesEnabled(bool on) = 0;
    virtual bool javaScriptEnabled() const = 0;
    virtual void setJavaScriptEnabled(bool on) = 0;
};
