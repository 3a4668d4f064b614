/*
 * Orders names as a file manager does. A run of digits compares by its numeric value, and other
 * characters compare case-folded and locale-aware. naturalSort sorts a list with this order.
 */
#include "platform/NaturalSort.h"

#include <algorithm>

namespace {
int compareNatural(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare by value: skip leading zeros, then longer is larger, then digit by digit.
            qsizetype si = i, sj = j;
            // At least one digit is left, so "000" compares as "0".
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // "file10" against "file9": the runs "10" and "9" have 2 and 1 significant digits, so
            // file9 comes first. No number is built, so long runs cannot overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            // With equal lengths, comparing digit by digit gives the numeric order.
            const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        // The locale decides first. When it calls the two characters equal, their code order
        // breaks the tie, so two different characters never compare equal here.
        if (ca != cb)
            return QString::localeAwareCompare(QString(ca), QString(cb)) < 0
                    || (QString::localeAwareCompare(QString(ca), QString(cb)) == 0 && ca < cb)
                ? -1
                : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one comes first: "a" before "ab".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Names that differ only in case or leading zeros, such as "a01" and "A1", still get a fixed
    // order from a plain comparison.
    return a.compare(b);  // equal ignoring case and zeros: a fixed order all the same
}
}  // namespace

bool naturalLess(const QString& a, const QString& b)
{
    return compareNatural(a, b) < 0;
}

void naturalSort(QStringList& names)
{
    // A result of 0 is only possible for identical strings, so the sort's lack of stability cannot
    // change the order.
    std::sort(names.begin(), names.end(), naturalLess);
}
