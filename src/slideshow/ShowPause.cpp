#include "slideshow/ShowPause.h"

#include "platform/Units.h"

#include <QLocale>
#include <cmath>

namespace showpause {

int secondsFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The user's own decimal separator first, then the C form ("2.5") that people also type.
    double value = QLocale().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return kMinSeconds;
    if (value >= kMaxSeconds)
        return kMaxSeconds;
    if (value < kMinSeconds)
        return kMinSeconds;
    return std::clamp(int(units::roundHalfEven(value)), kMinSeconds, kMaxSeconds);
}

int intervalFromText(const QString& text)
{
    return secondsFromText(text) * 1000;
}

}  // namespace showpause
