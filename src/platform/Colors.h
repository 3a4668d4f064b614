#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

// Colours as the classic runtime keeps them: 0x00BBGGRR in a 32-bit integer; -1 is no colour.
using VbColor = int32_t;
constexpr VbColor kInvalidColor = -1;  // CLR_INVALID

constexpr VbColor RGB(int r, int g, int b)
{
    return VbColor((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int redOf(VbColor c)
{
    return c & 0xff;
}
constexpr int greenOf(VbColor c)
{
    return (c >> 8) & 0xff;
}
constexpr int blueOf(VbColor c)
{
    return (c >> 16) & 0xff;
}

constexpr QRgb toQRgb(VbColor c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
constexpr VbColor fromQRgb(QRgb p)
{
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
inline QColor toQColor(VbColor c)
{
    return QColor::fromRgb(toQRgb(c));
}
inline VbColor fromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

namespace colors {
constexpr VbColor kLightGrey = 0x00E0E0E0;  // window and frame backgrounds
constexpr VbColor kLightCyan = 0x00FFFFC0;  // command buttons
constexpr VbColor kWhite = 0x00FFFFFF;
constexpr VbColor kBlack = 0x00000000;
}  // namespace colors
