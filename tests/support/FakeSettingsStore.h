/*
 * Records each SaveSetting in `calls` and answers GetSetting from the `values` map that tests
 * fill.
 */
#pragma once

#include "platform/SettingsStore.h"

#include <QList>
#include <QMap>

class FakeSettingsStore : public SettingsStore {
public:
    struct Call {
        QString application, section, key, value;
        // A defaulted == lets a test compare the recorded calls with a list of expected Call
        // values.
        bool operator==(const Call&) const = default;
    };
    Status SaveSetting(const QString& application, const QString& section, const QString& key,
                       const QString& value) override;
    // Answers from `values`, keyed "section/key"; records nothing.
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    QList<Call> calls;
    QMap<QString, QString> values;
};
