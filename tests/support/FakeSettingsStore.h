#pragma once

#include "platform/SettingsStore.h"

#include <QList>

class FakeSettingsStore : public SettingsStore {
public:
    struct Call {
        QString application, section, key, value;
        bool operator==(const Call&) const = default;
    };
    Status SaveSetting(const QString& application, const QString& section, const QString& key,
                       const QString& value) override;
    QList<Call> calls;
};
