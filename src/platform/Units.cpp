/*
 * Converts between twips, pixels and inches at a fixed 96 pixels per inch, rounds halves to even,
 * and gives the primary screen's size in twips.
 */
#include "platform/Units.h"

#include <cmath>

namespace units {

int32_t roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    return static_cast<int32_t>(std::nearbyint(value));
}

int twipsToPixels(double twips)
{
    // 22.5 twips is 1.5 pixels and rounds to 2; 37.5 twips is 2.5 pixels and also rounds to 2.
    return roundHalfEven(twips / kTwipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace units

#include <QGuiApplication>
#include <QScreen>

namespace units {

namespace {
double perInch(ScaleUnit unit)
{
    switch (unit) {
    case ScaleUnit::Twips: return kTwipsPerInch;
    case ScaleUnit::Pixels: return kPixelsPerInch;
    case ScaleUnit::Inches: return 1.0;
    }
    return 1.0;
}

QSize screenPixels()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // With no primary screen, the size is taken as 1024 x 768 pixels.
    return QSize(1024, 768);
}
}  // namespace

double ScaleX(double value, ScaleUnit from, ScaleUnit to)
{
    // For example, 1440 twips to pixels is 1440 * 96 / 1440 = 96.
    return value * perInch(to) / perInch(from);
}

double ScaleY(double value, ScaleUnit from, ScaleUnit to)
{
    // Both axes share one resolution, so Y uses the X conversion.
    return ScaleX(value, from, to);
}

int32_t pixelsToTwips(double pixels)
{
    return roundHalfEven(pixels * kTwipsPerPixel);
}

int32_t screenWidthTwips()
{
    return screenPixels().width() * kTwipsPerPixel;
}

int32_t screenHeightTwips()
{
    return screenPixels().height() * kTwipsPerPixel;
}

}  // namespace units
