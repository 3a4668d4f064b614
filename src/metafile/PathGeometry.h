#pragma once

#include <QPainterPath>

namespace metafile {

// Path geometry GDI defines its own way (arcs, chords and pies cut from an ellipse by two radial
// points), pixel-centred straight edges of strokes, and strokes cut down to the picture.
class PathGeometry {
public:
    enum class Kind { Arc, ArcTo, Chord, Pie };  // same order as GdiCanvas::ArcKind
    static QPainterPath path(QRectF box, QPointF start, QPointF end, Kind kind, bool counterClockwise,
                             QPointF* endPoint);
    // Horizontal and vertical edges of a stroke moved onto pixel centres.
    static QPainterPath snapStraightEdges(const QPainterPath& path);
    // The path flattened to lines and cut to `window`, for stroking: pieces outside are dropped.
    static QPainterPath clipForStroke(const QPainterPath& path, const QRectF& window);
};

}  // namespace metafile
