#pragma once

#include "pictures/VbError.h"

#include <QString>

// The per-user settings store.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual Status SaveSetting(const QString& application, const QString& section, const QString& key,
                               const QString& value) = 0;
    // The stored value, or `defaultValue` when the key was never set or cannot be read.
    virtual QString GetSetting(const QString& application, const QString& section, const QString& key,
                               const QString& defaultValue) const = 0;
};

// One INI file per application in the user's configuration folder ($XDG_CONFIG_HOME/<app>.ini),
// [section] key=value. Error 75 when it cannot be written.
class IniSettingsStore : public SettingsStore {
public:
    Status SaveSetting(const QString& application, const QString& section, const QString& key,
                       const QString& value) override;
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    // Where the file of `application` lives.
    static QString fileOf(const QString& application);
};
