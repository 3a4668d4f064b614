#include "viewer/SingleText.h"

#include <QLocale>
#include <charconv>
#include <cmath>

QString singleText(float value)
{
    if (!std::isfinite(value))
        return QString::number(double(value));
    char buffer[64];
    // The runtime turns to an exponent only from 1E+07 on; below it the plain shortest form
    // would write 100000 as 1e+05.
    const float magnitude = std::fabs(value);
    const auto result = magnitude >= 1.0f && magnitude < 1e7f
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}
