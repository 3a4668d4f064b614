#pragma once

#include <QLocale>
#include <QString>

// Numbers in the margin boxes: written and read back with the same (the user's) decimal
// separator, so a margin shown reads back as the same value.
namespace margintext {

// The value of the text's leading number: blanks anywhere are ignored, a text without a leading
// number is 0. Takes the locale's decimal separator and also '.'.
double leadingNumber(const QString& text, const QLocale& locale = QLocale());

// General number format of a value typed in a box (up to 15 significant digits, no trailing zeros).
QString generalText(double value, const QLocale& locale = QLocale());
// General number format of a single-precision value (up to 7 significant digits): 50 pixels at
// 96 per inch give "0.5208333".
QString generalText(float value, const QLocale& locale = QLocale());

}  // namespace margintext
