#pragma once

#include <cstdint>

// The nearest-neighbour rule of every stretched draw of the Normal picture: a shown pixel takes
// the source pixel under its centre. One rule, so a region painted on its own and the whole
// bitmap made for Save As agree pixel for pixel.
inline int nearestSource(int shown, int shownLength, int sourceLength)
{
    if (shownLength <= 0 || sourceLength <= 0)
        return 0;
    const int64_t s = ((2 * int64_t(shown) + 1) * sourceLength) / (2 * int64_t(shownLength));
    return s < 0 ? 0 : (s >= sourceLength ? sourceLength - 1 : int(s));
}
