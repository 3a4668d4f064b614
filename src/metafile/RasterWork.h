#pragma once

#include <QPainterPath>

namespace metafile {

// What Qt's rasteriser will do for one drawing, estimated from its outline before anything is
// drawn, so one record that would run for minutes is refused instead of waited for. Curves count
// by their control polygons (which enclose them).
class RasterWork {
public:
    // Filling `path` over a picture `height` rows high. Each row sorts the edges that cross it
    // among themselves: the sum over the rows of the square of those crossings. A stroke's outline
    // is filled the same way, with two edges for each piece of the path, each `widen` taller.
    static double fill(const QPainterPath& path, int height, double widen = 0);
    // Drawing a thin line along `path`: twice the pixels it passes, each piece's cut to `side`
    // (a line never crosses more than the picture's sides).
    static double line(const QPainterPath& path, double side);
};

}  // namespace metafile
