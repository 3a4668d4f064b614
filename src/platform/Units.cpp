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
    return roundHalfEven(twips / kTwipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace units
