#pragma once

#include <QString>

// The pause between pictures, from the text of the seconds box. The old 16-bit product overflowed
// above 32 seconds and 0 stopped the show for ever, so the seconds are kept within 1 .. 3,600:
// a whole number in that range is used as typed, more is 3,600, less or not a number is 1.
namespace showpause {
constexpr int kMinSeconds = 1;
constexpr int kMaxSeconds = 3600;

// Seconds from the text: rounded to the nearest whole number, halves to even, then kept in range.
int secondsFromText(const QString& text);
// The timer interval in milliseconds for that text.
int intervalFromText(const QString& text);
}  // namespace showpause
