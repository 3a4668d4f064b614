#pragma once

#include <QString>

// A single-precision number as the classic runtime writes it: the shortest decimal form that
// reads back as the same float, no thousands separator, the user's decimal separator, no
// fractional part when there is none (640, 638.4, 0.5208333).
QString singleText(float value);
