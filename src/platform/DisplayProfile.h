#pragma once

#include "pictures/ColourConversion.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

// The display's colour profile as colour managers publish it: on X11 the _ICC_PROFILE property
// of the screen's root window (the freedesktop convention), read at start and again whenever it
// changes. Wayland has no way to ask for one yet, nor has the offscreen platform: sRGB there.
class DisplayProfile : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit DisplayProfile(QObject* parent = nullptr);
    ~DisplayProfile() override;

    const ColourOutput& output() const { return m_output; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The profile changed (set, replaced or removed); output() tells the new one.
    void changed();

private:
    void read();

    ColourOutput m_output;
    quint32 m_atom = 0;  // _ICC_PROFILE, when on X11
    quint32 m_root = 0;
};
