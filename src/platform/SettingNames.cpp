/*
 * Reads and writes a named setting through a SettingsStore, passing its UTF-8 file, section and
 * key as the store's application, section and key.
 */
#include "platform/SettingNames.h"

QString readSetting(const SettingsStore& store, const SettingName& name, const QString& madeDefault)
{
    // Only Default::Empty ignores madeDefault.
    const QString fallback = name.fallback == SettingName::Default::Empty ? QString() : madeDefault;
    return store.GetSetting(QString::fromUtf8(name.file), QString::fromUtf8(name.section), QString::fromUtf8(name.key),
                            fallback);
}

Status writeSetting(SettingsStore& store, const SettingName& name, const QString& value)
{
    return store.SaveSetting(QString::fromUtf8(name.file), QString::fromUtf8(name.section), QString::fromUtf8(name.key),
                             value);
}
