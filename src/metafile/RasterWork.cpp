/*
 * Estimates the rasteriser's cost from a path's outline without drawing it. fill first takes a
 * cheap bound, edges times rows spanned. Only above kSmallWork does it count crossings row by row
 * with a difference array. line adds up the pixel length of each piece. eachEdge treats every
 * figure as closed.
 */
#include "metafile/RasterWork.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace metafile {

namespace {
// Below this the bound is the answer: only outlines of many long edges are counted row by row.
constexpr double kSmallWork = 1 << 24;

// Calls edge(from, to) for every piece of every figure, each figure closed.
template <class Edge>
void eachEdge(const QPainterPath& path, Edge edge)
{
    QPointF start, last;
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            if (open)
                edge(last, start);
            start = last = p;
            open = true;
            continue;
        }
        edge(last, p);
        last = p;
    }
    if (open)
        edge(last, start);
}
}  // namespace

double RasterWork::fill(const QPainterPath& path, int height, double widen)
{
    if (height <= 0 || path.elementCount() < 2)
        return 0;
    const double sides = widen > 0 ? 2 : 1;
    const auto rowsOf = [height, widen](QPointF a, QPointF b) {
        // For a stroke, each edge grows by half the pen width above and below, clamped to the
        // picture's rows.
        const double top = std::clamp(std::min(a.y(), b.y()) - widen / 2, 0.0, double(height));
        const double bottom = std::clamp(std::max(a.y(), b.y()) + widen / 2, 0.0, double(height));
        return std::pair{int(std::floor(top)), int(std::ceil(bottom))};
    };
    // No row holds more crossings than there are edges: a cheap bound settles most outlines.
    double rows = 0;
    double edges = 0;
    eachEdge(path, [&](QPointF a, QPointF b) {
        const auto [top, bottom] = rowsOf(a, b);
        rows += bottom - top;
        edges += 1;
    });
    rows *= sides;
    edges *= sides;
    // A 100 by 100 square has two vertical edges of 100 rows each and two horizontal edges of
    // none. That is 4 edges times 200 rows, 800, which is returned as is.
    if (edges * rows <= kSmallWork)
        return edges * rows;
    std::vector<int> starts(size_t(height) + 1, 0);
    eachEdge(path, [&](QPointF a, QPointF b) {
        const auto [top, bottom] = rowsOf(a, b);
        if (top >= bottom)
            return;
        // Adding at the first row and subtracting at the row past the last lets the running sum
        // below give each row's crossing count.
        starts[size_t(top)] += 1;
        starts[size_t(bottom)] -= 1;
    });
    double work = 0;
    double crossing = 0;
    for (int row = 0; row < height; ++row) {
        crossing += starts[size_t(row)];
        work += crossing * sides * crossing * sides;
    }
    return work;
}

double RasterWork::line(const QPainterPath& path, double side)
{
    double pixels = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (!e.isMoveTo())
            pixels += std::min(side, std::max(std::abs(p.x() - last.x()), std::abs(p.y() - last.y())) + 1);
        last = p;
    }
    return 2 * pixels;
}

}  // namespace metafile
