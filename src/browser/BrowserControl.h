#pragma once

#include "contracts/BrowserNavigation.h"

#include <QObject>
#include <QString>

// The embedded browser as the commands use it, with the signals of each download's start and end.
class BrowserControl : public QObject, public BrowserNavigation {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void DownloadBegin();
    void DownloadComplete();
};
