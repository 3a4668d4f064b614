#include "print/MarginText.h"

#include <cmath>

namespace margintext {

namespace {
QString formatted(double value, int digits, const QLocale& locale)
{
    // Zero, both infinities and NaN all print as "0".
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', digits);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    const QString separator = locale.decimalPoint();
    if (separator != QLatin1String("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}
}  // namespace

double leadingNumber(const QString& text, const QLocale& locale)
{
    const QString separator = locale.decimalPoint();
    QString plain;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            plain.append(c);

    // Longest prefix of the form [sign] digits [separator digits] [E [sign] digits].
    QString number;
    int i = 0;
    const int n = int(plain.size());
    auto digitsAt = [&](int from) {
        int j = from;
        // Only ASCII digits count; any other Unicode digit ends the run.
        while (j < n && plain[j].isDigit() && plain[j].unicode() < 128)
            ++j;
        return j;
    };
    if (i < n && (plain[i] == QLatin1Char('-') || plain[i] == QLatin1Char('+')))
        number.append(plain[i++]);
    int j = digitsAt(i);
    number.append(plain.mid(i, j - i));
    bool hasDigits = j > i;
    i = j;
    // Either the locale's separator or '.' starts the fraction: with a ',' locale, "2,5cm" reads
    // as 2.5.
    if (i < n && (plain.mid(i, separator.size()) == separator || plain[i] == QLatin1Char('.'))) {
        const int skip = plain[i] == QLatin1Char('.') ? 1 : int(separator.size());
        j = digitsAt(i + skip);
        // A separator is kept only if digits stand on one side of it, so ".5" reads as 0.5 while
        // "." or "-" alone has no digits and reads as 0.
        if (j > i + skip || hasDigits) {
            number.append(QLatin1Char('.'));
            number.append(plain.mid(i + skip, j - i - skip));
            hasDigits = hasDigits || j > i + skip;
            i = j;
        }
    }
    if (!hasDigits)
        return 0;
    if (i < n && (plain[i] == QLatin1Char('e') || plain[i] == QLatin1Char('E'))) {
        int k = i + 1;
        QString exponent = QStringLiteral("E");
        if (k < n && (plain[k] == QLatin1Char('-') || plain[k] == QLatin1Char('+')))
            exponent.append(plain[k++]);
        const int end = digitsAt(k);
        // An E with no digits after it is left off, so "3E" reads as 3.
        if (end > k)
            number.append(exponent + plain.mid(k, end - k));
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString generalText(double value, const QLocale& locale)
{
    return formatted(value, 15, locale);
}

QString generalText(float value, const QLocale& locale)
{
    return formatted(double(value), 7, locale);
}

}  // namespace margintext
