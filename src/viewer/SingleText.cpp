#include "viewer/SingleText.h"

#include <QLocale>
#include <charconv>
#include <cmath>

QString singleText(float value)
{
    if (!std::isfinite(value))
        return QString::number(double(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}
