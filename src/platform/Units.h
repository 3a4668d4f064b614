#pragma once

#include <QRect>
#include <cstdint>

// Logical resolution is fixed at 96 dots per inch, so 15 twips make one pixel.
namespace units {

constexpr int kTwipsPerInch = 1440;
constexpr int kPixelsPerInch = 96;
constexpr int kTwipsPerPixel = kTwipsPerInch / kPixelsPerInch;

// Real to whole number the way the classic runtime does it: nearest, a half to the even neighbour.
int32_t roundHalfEven(double value);

int twipsToPixels(double twips);
// A design rectangle (twips) as a widget geometry (pixels).
QRect twipsRect(int left, int top, int width, int height);

// The classic scale units of ScaleX / ScaleY.
enum class ScaleUnit { Twips = 1, Pixels = 3, Inches = 5 };
// Converts between twips, pixels (96 per inch) and inches. Not rounded: callers round with
// roundHalfEven where a whole number is needed. X and Y are the same at 96 x 96 dots per inch.
double ScaleX(double value, ScaleUnit from, ScaleUnit to);
double ScaleY(double value, ScaleUnit from, ScaleUnit to);

int32_t pixelsToTwips(double pixels);

// The primary screen's size in twips (1024 x 768 pixels worth when there is no screen).
int32_t screenWidthTwips();
int32_t screenHeightTwips();

}  // namespace units
