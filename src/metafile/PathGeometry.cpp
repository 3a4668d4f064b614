/*
 * Builds GDI-style arcs, chords and pies as Qt paths, moves straight stroke edges onto pixel
 * centres, and clips flattened strokes to a rectangle. path turns the two radial points into a Qt
 * start angle and sweep on the normalised box. clipForStroke runs the Liang-Barsky helper on each
 * segment.
 */
#include "metafile/PathGeometry.h"

#include <cmath>

namespace metafile {

QPainterPath PathGeometry::path(QRectF box, QPointF start, QPointF end, Kind kind, bool counterClockwise,
                                QPointF* endPoint)
{
    const QRectF b = box.normalized();
    const QPointF c = b.center();
    const double rx = b.width() / 2, ry = b.height() / 2;
    QPainterPath path;
    if (rx <= 0 || ry <= 0)
        return path;
    // Qt's angles run counter-clockwise with y down; the radial points pick them.
    const auto angle = [&](QPointF p) {
        // Dividing by the radii measures the angle on the ellipse's own circle, so the box's
        // top-right corner gives 45 degrees even for a wide box.
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    double sweep;
    if (counterClockwise) {
        // Counter-clockwise from -10 to 10 degrees sweeps 20. Equal points give 0, which becomes a
        // full 360-degree turn.
        sweep = std::fmod(a1 - a0, 360.0);
        if (sweep <= 0)
            sweep += 360;
    } else {
        sweep = std::fmod(a0 - a1, 360.0);
        if (sweep <= 0)
            sweep += 360;
        // Clockwise sweeps are negative for Qt, so going from 10 to -10 degrees gives -20.
        sweep = -sweep;
    }
    if (kind == Kind::Pie) {
        path.moveTo(c);
        path.arcTo(b, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(b, a0);
        path.arcTo(b, a0, sweep);
        if (kind == Kind::Chord)
            path.closeSubpath();
    }
    if (endPoint) {
        QPainterPath tmp;
        // The end point is measured on a scratch path, so no extra move is added to the result.
        tmp.arcMoveTo(b, a0 + sweep);
        *endPoint = tmp.currentPosition();
    }
    return path;
}

// Horizontal and vertical edges of a stroke sit on pixel centres, as LibreOffice draws them,
// so that a thin frame is not smeared over two half-covered rows.
QPainterPath PathGeometry::snapStraightEdges(const QPainterPath& path)
{
    QPainterPath out = path;
    // Both 3 and 3.2 snap to 3.5.
    const auto snap = [](double v) { return std::floor(v + 0.5) + 0.5; };
    for (int i = 1; i < out.elementCount(); ++i) {
        // Positions are compared on the original path, so a vertex the previous edge moved is
        // still tested at its first place. The other coordinate is read from out, so earlier snaps
        // are kept.
        const QPainterPath::Element a = path.elementAt(i - 1), b = path.elementAt(i);
        if (b.type != QPainterPath::LineToElement || a.type == QPainterPath::CurveToElement
            || a.type == QPainterPath::CurveToDataElement)
            continue;
        if (a.y == b.y) {
            out.setElementPositionAt(i - 1, out.elementAt(i - 1).x, snap(a.y));
            out.setElementPositionAt(i, out.elementAt(i).x, snap(b.y));
        } else if (a.x == b.x) {
            out.setElementPositionAt(i - 1, snap(a.x), out.elementAt(i - 1).y);
            out.setElementPositionAt(i, snap(b.x), out.elementAt(i).y);
        }
    }
    return out;
}

namespace {
// Liang-Barsky: the part of segment a-b inside r, if any.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // For a=(-5,5), b=(5,5) and the box 0..10, the left side gives t0=0.5, so the clipped
        // piece runs from (0,5) to (5,5).
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start(a.x() + t0 * dx, a.y() + t0 * dy);
    b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    a = start;
    return true;
}
}  // namespace

QPainterPath PathGeometry::clipForStroke(const QPainterPath& path, const QRectF& window)
{
    QPainterPath out;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        bool connected = false;
        for (int i = 1; i < poly.size(); ++i) {
            QPointF a = poly[i - 1], b = poly[i];
            const QPointF originalEnd = b;
            if (!clipSegment(a, b, window)) {
                connected = false;
                continue;
            }
            if (!connected)
                out.moveTo(a);
            out.lineTo(b);
            // If a piece's end was cut, the line left the window, so the next piece that comes
            // back in starts with its own move.
            connected = b == originalEnd;
        }
    }
    return out;
}

}  // namespace metafile
