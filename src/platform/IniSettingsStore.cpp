/*
 * Saves and reads string settings in a per-user INI file named after the application, with one
 * group per section. Each call opens its own QSettings, so nothing is cached between calls.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

QString IniSettingsStore::fileOf(const QString& application)
{
    // Only the file's path is asked for, and the file need not exist yet.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, application);
    return settings.fileName();
}

Status IniSettingsStore::SaveSetting(const QString& application, const QString& section, const QString& key,
                                     const QString& value)
{
    // All three names are required. Any empty one is rejected before a file is touched.
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return VbError::fromNumber(vberr::kInvalidPropertyValue);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, application);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    // sync writes the file now, so status() can report a failed write before the call returns.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return VbError::fromNumber(vberr::kPathFileAccess);
    return {};
}

QString IniSettingsStore::GetSetting(const QString& application, const QString& section, const QString& key,
                                     const QString& defaultValue) const
{
    // An empty name can never have been saved, so the default is returned.
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return defaultValue;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, application);
    settings.beginGroup(section);
    const QVariant value = settings.value(key);
    // A key that is not there gives the default, and a stored value comes back as a string.
    return value.isValid() ? value.toString() : defaultValue;
}
