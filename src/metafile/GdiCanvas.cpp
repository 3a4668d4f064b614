/*
 * Replays GDI drawing state and primitives onto a QPainter. Each primitive builds a path in
 * logical coordinates; draw() either adds it to an open path bracket (beginPath up to fillPath,
 * strokePath, strokeAndFillPath or selectClipPath) or maps it through logicalToPicture and paints
 * it with drawPicturePath. All mapping, pen, brush, clip and current-position state lives in m_dc,
 * which saveDc and restoreDc copy to and from a bounded stack. The clip is kept as a picture-space
 * path and pushed to the painter by applyClip. Before painting, each fill and stroke estimates its
 * rasteriser cost; once one goes over the limit, m_timedOut stays set and every later fill or
 * stroke that passes through that check is skipped.
 */
#include "metafile/GdiCanvas.h"

#include "metafile/GdiStyle.h"
#include "metafile/PathGeometry.h"
#include "metafile/RasterWork.h"

#include <QPainterPathStroker>
#include <cmath>

namespace metafile {

namespace {
// Rejects a mapping if any of its nine entries is non-finite or above 1e12 in magnitude, so
// extreme extents never reach the painter as coordinates.
bool finiteTransform(const QTransform& t)
{
    const double v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e12)
            return false;
    return true;
}

// Millimetres per logical unit for the fixed map modes 2 to 6, and 0 for any other mode, meaning
// no fixed scale. For example, at 4 px per mm one unit in mode 4 spans 1.016 px.
double unitMm(int mapMode)
{
    switch (mapMode) {
    case 2: return 0.1;
    case 3: return 0.01;
    case 4: return 0.254;
    case 5: return 0.0254;
    case 6: return 25.4 / 1440.0;
    default: return 0;
    }
}

// Coordinates beyond this many pixels are cut down before they reach the rasteriser.
constexpr double kFar = 1 << 20;
// Past this many repeats along one stroke a dash pattern is drawn solid.
constexpr double kMaxDashes = 20000;
}  // namespace

// The painter, limits and deadline are held by reference, so they must outlive the canvas.
GdiCanvas::GdiCanvas(QPainter& painter, QSize picture, const RenderLimits& limits, PlayDeadline& deadline)
    : m_painter(painter), m_picture(picture), m_limits(limits), m_deadline(deadline)
{
}

// Builds the page scale and origin from the window and viewport. WMF stretches the window extent
// over the whole picture; EMF mode 8 uses the viewport/window ratio per axis; mode 7 uses the
// smaller magnitude on both axes and keeps each sign, so viewport (300, -100) over window (100,
// 100) gives sx 3, sy -1, and then 1 and -1. The fixed modes negate y so that logical y points up.
// Returns false on a zero window extent or a non-finite or singular result, and callers then draw
// nothing.
bool GdiCanvas::logicalToPicture(QTransform& out) const
{
    const DcState& d = m_dc;
    double sx = 1, sy = 1;
    QPointF vOrg = d.viewportOrg;
    if (m_wmf) {
        if (d.windowExt.x() == 0 || d.windowExt.y() == 0)
            return false;
        sx = m_picture.width() / d.windowExt.x();
        sy = m_picture.height() / d.windowExt.y();
        vOrg = QPointF(0, 0);
    } else if (d.mapMode == 7 || d.mapMode == 8) {
        if (d.windowExt.x() == 0 || d.windowExt.y() == 0)
            return false;
        sx = d.viewportExt.x() / d.windowExt.x();
        sy = d.viewportExt.y() / d.windowExt.y();
        if (d.mapMode == 7) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = sx < 0 ? -s : s;
            sy = sy < 0 ? -s : s;
        }
    } else if (const double mm = unitMm(d.mapMode); mm > 0) {
        sx = mm * m_pxPerMm.x();
        sy = -mm * m_pxPerMm.y();
    }
    // Maps windowOrg onto vOrg: x' = vOrg.x + (x - windowOrg.x) * sx.
    const QTransform page(sx, 0, 0, sy, vOrg.x() - d.windowOrg.x() * sx, vOrg.y() - d.windowOrg.y() * sy);
    // With Qt's row-vector order, the world transform is applied first, then the page, then
    // device-to-picture.
    out = m_wmf ? page : d.world * page * m_deviceToPicture;
    return finiteTransform(out) && out.isInvertible();
}

// The geometric mean of the device-to-picture scale factors, or 1 for WMF or a degenerate value;
// it sizes pixels and pen widths.
double GdiCanvas::deviceScale() const
{
    if (m_wmf)
        return 1;
    const double s = std::sqrt(std::abs(m_deviceToPicture.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1;
}

// The same measure for the whole logical-to-picture mapping; it is 1 when the mapping fails.
double GdiCanvas::logicalScale() const
{
    QTransform t;
    if (!logicalToPicture(t))
        return 1;
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) ? s : 1;
}

// An unmappable state yields an empty path, which later steps treat as nothing to draw.
QPainterPath GdiCanvas::toPicture(const QPainterPath& logical) const
{
    QTransform t;
    if (!logicalToPicture(t))
        return {};
    return t.map(logical);
}

QPointF GdiCanvas::toPicture(QPointF logical) const
{
    QTransform t;
    if (!logicalToPicture(t))
        return {};
    return t.map(logical);
}

// A save beyond maxSaveDepth is dropped, so the stack never grows past the limit.
void GdiCanvas::saveDc()
{
    if (int(m_saved.size()) >= m_limits.maxSaveDepth)
        return;
    m_saved.push_back(m_dc);
}

void GdiCanvas::restoreDc(int which)
{
    const int64_t count = int64_t(m_saved.size());
    // Negative: relative to the current level; positive: an absolute level, 1 being the first save.
    const int64_t target = which < 0 ? count + which : int64_t(which) - 1;
    if (target < 0 || target >= count)
        return;
    m_dc = m_saved[size_t(target)];
    // The restored level and every level saved after it are discarded.
    m_saved.resize(size_t(target));
    // The clip is part of the restored state, so it must be pushed to the painter again.
    applyClip();
}

// m_clipApplied ensures clipping is turned off on the painter only after this canvas has set it.
void GdiCanvas::applyClip()
{
    if (m_dc.clip) {
        m_painter.setClipPath(*m_dc.clip);
        m_clipApplied = true;
    } else if (m_clipApplied) {
        m_painter.setClipping(false);
        m_clipApplied = false;
    }
}

// ---- primitives --------------------------------------------------------------------------

void GdiCanvas::moveTo(QPointF p)
{
    m_dc.currentPosition = p;
    // Outside a bracket, a move draws nothing; inside one, it starts a new figure in picture
    // coordinates.
    if (m_pathOpen) {
        const QPointF q = toPicture(p);
        m_path.moveTo(q);
    }
}

void GdiCanvas::lineTo(QPointF p)
{
    QPainterPath line;
    line.moveTo(m_dc.currentPosition);
    line.lineTo(p);
    m_dc.currentPosition = p;
    // Inside a bracket the segment is joined to the current figure instead of starting a new one.
    if (m_pathOpen)
        addToPath(line, true);
    else
        draw(line, false, true);
}

// Unlike polylineTo, this ignores the current position and leaves it unchanged.
void GdiCanvas::polyline(const QPolygonF& pts)
{
    if (pts.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(pts);
    draw(path, false, true);
}

void GdiCanvas::polylineTo(const QPolygonF& pts)
{
    if (pts.isEmpty())
        return;
    QPainterPath path;
    path.moveTo(m_dc.currentPosition);
    for (const QPointF& p : pts)
        path.lineTo(p);
    m_dc.currentPosition = pts.back();
    if (m_pathOpen)
        addToPath(path, true);
    else
        draw(path, false, true);
}

void GdiCanvas::polygon(const QPolygonF& pts)
{
    if (pts.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(pts);
    path.closeSubpath();
    draw(path, true, true);
}

void GdiCanvas::polyPolygon(const QVector<QPolygonF>& polys)
{
    QPainterPath path;
    for (const QPolygonF& p : polys) {
        if (p.size() < 2)
            continue;
        path.addPolygon(p);
        path.closeSubpath();
    }
    draw(path, true, true);
}

void GdiCanvas::polyPolyline(const QVector<QPolygonF>& polys)
{
    QPainterPath path;
    for (const QPolygonF& p : polys)
        if (p.size() >= 2)
            path.addPolygon(p);
    draw(path, false, true);
}

void GdiCanvas::polyBezier(const QPolygonF& pts)
{
    if (pts.size() < 4)
        return;
    QPainterPath path;
    path.moveTo(pts[0]);
    // Takes one start point and then groups of three; a trailing group that is short is dropped,
    // so 6 points make one curve and points 4 and 5 are ignored.
    for (int i = 1; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    draw(path, false, true);
}

void GdiCanvas::polyBezierTo(const QPolygonF& pts)
{
    if (pts.size() < 3)
        return;
    QPainterPath path;
    path.moveTo(m_dc.currentPosition);
    int i = 0;
    for (; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    // The loop leaves i three past the last curve's first point, so pts[i - 1] is that curve's
    // end. With 5 points this is pts[2], and points 3 and 4 are ignored.
    m_dc.currentPosition = pts[i - 1];
    if (m_pathOpen)
        addToPath(path, true);
    else
        draw(path, false, true);
}

void GdiCanvas::polyDraw(const QPolygonF& pts, const QVector<uint8_t>& types)
{
    // PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4, PT_CLOSEFIGURE 1.
    QPainterPath path;
    path.moveTo(m_dc.currentPosition);
    const int n = int(std::min(pts.size(), types.size()));
    for (int i = 0; i < n; ++i) {
        // The low bit is the close flag; it is masked off so the MOVETO, LINETO and BEZIERTO
        // values compare as plain types.
        const int t = types[i] & ~1;
        if (t == 6) {
            path.moveTo(pts[i]);
        } else if (t == 4 && i + 2 < n) {
            path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
            i += 2;
        } else {
            path.lineTo(pts[i]);
        }
        // After a curve, i points at its third point, so that point's close flag decides the
        // closing.
        if (types[i] & 1)
            path.closeSubpath();
    }
    if (n > 0)
        m_dc.currentPosition = pts[n - 1];
    if (m_pathOpen)
        addToPath(path, true);
    else
        draw(path, false, true);
}

void GdiCanvas::rectangle(QRectF r)
{
    QPainterPath path;
    path.addRect(r.normalized());
    draw(path, true, true);
}

void GdiCanvas::roundRect(QRectF r, QSizeF corner)
{
    QPainterPath path;
    const QRectF n = r.normalized();
    // The corner size gives ellipse diameters, halved into radii and capped at half the rectangle:
    // 100x40 with corner (60, 60) gives rx 30 and ry 20.
    const double rx = std::min(std::abs(corner.width()) / 2, n.width() / 2);
    const double ry = std::min(std::abs(corner.height()) / 2, n.height() / 2);
    path.addRoundedRect(n, rx, ry);
    draw(path, true, true);
}

void GdiCanvas::ellipse(QRectF r)
{
    QPainterPath path;
    path.addEllipse(r.normalized());
    draw(path, true, true);
}

void GdiCanvas::arc(QRectF box, QPointF start, QPointF end, ArcKind kind)
{
    QTransform t;
    const bool flipped = logicalToPicture(t) && t.determinant() < 0;
    // GDI turns counter-clockwise on the device unless told otherwise.
    const bool counterClockwise = (m_dc.arcDirection != 2) != flipped;
    QPointF endPoint;
    QPainterPath path = PathGeometry::path(box, start, end, PathGeometry::Kind(int(kind)), counterClockwise, &endPoint);
    if (path.isEmpty())
        return;
    // ArcTo adds a line from the current position to the arc's start, moves the current position
    // to the arc's end and, inside a bracket, joins the figure instead of painting.
    if (kind == ArcKind::ArcTo) {
        QPainterPath joined;
        joined.moveTo(m_dc.currentPosition);
        joined.lineTo(path.elementAt(0));
        joined.connectPath(path);
        path = joined;
        m_dc.currentPosition = endPoint;
        if (m_pathOpen) {
            addToPath(path, true);
            return;
        }
    }
    // Only chords and pies are closed shapes that get filled.
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    draw(path, closed, true);
}

void GdiCanvas::angleArc(QPointF center, double radius, double startDeg, double sweepDeg)
{
    // Non-finite angles or a radius that is not positive draw nothing and leave the current
    // position unchanged.
    if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg) || radius <= 0)
        return;
    // Ten full turns at most, which bounds the number of curve segments in the path.
    sweepDeg = std::clamp(sweepDeg, -3600.0, 3600.0);
    const QRectF box(center.x() - radius, center.y() - radius, radius * 2, radius * 2);
    QPainterPath path;
    path.moveTo(m_dc.currentPosition);
    QPainterPath arcOnly;
    arcOnly.arcMoveTo(box, startDeg);
    path.lineTo(arcOnly.currentPosition());
    path.arcTo(box, startDeg, sweepDeg);
    m_dc.currentPosition = path.currentPosition();
    if (m_pathOpen)
        addToPath(path, true);
    else
        draw(path, false, true);
}

void GdiCanvas::setPixel(QPointF p, QColor c)
{
    const QPointF q = toPicture(p);
    // The pixel grows with the device scale but is never smaller than one picture pixel; points
    // mapped beyond kFar are skipped.
    const double s = std::max(1.0, deviceScale());
    if (std::abs(q.x()) > kFar || std::abs(q.y()) > kFar)
        return;
    m_painter.fillRect(QRectF(q, QSizeF(s, s)), c);
}

// ---- paths ----------------------------------------------------------------------------------

void GdiCanvas::beginPath()
{
    // Any unfinished path is discarded, and the element budget used by addToPath starts again from
    // zero.
    m_path = QPainterPath();
    m_pathElements = 0;
    m_pathOpen = true;
}

void GdiCanvas::abortPath()
{
    m_path = QPainterPath();
    m_pathOpen = false;
}

void GdiCanvas::closeFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void GdiCanvas::addToPath(const QPainterPath& logical, bool connect)
{
    // The budget is counted in logical elements before mapping. A piece that would exceed it is
    // dropped whole and is not counted.
    if (m_pathElements + logical.elementCount() > m_limits.maxPathElements)
        return;
    m_pathElements += logical.elementCount();
    const QPainterPath mapped = toPicture(logical);
    if (mapped.isEmpty())
        return;
    // Connecting joins the piece to the last figure with a line; otherwise it starts a separate
    // subpath.
    if (connect && m_path.elementCount() > 0)
        m_path.connectPath(mapped);
    else
        m_path.addPath(mapped);
}

void GdiCanvas::fillPath()
{
    // Ending the bracket first means later primitives paint directly again. The stored path is
    // already in picture coordinates, so it goes straight to drawPicturePath.
    m_pathOpen = false;
    m_path.setFillRule(fillRule());
    drawPicturePath(m_path, true, false);
    m_path = QPainterPath();
}

void GdiCanvas::strokePath()
{
    m_pathOpen = false;
    drawPicturePath(m_path, false, true);
    m_path = QPainterPath();
}

void GdiCanvas::strokeAndFillPath()
{
    m_pathOpen = false;
    m_path.setFillRule(fillRule());
    drawPicturePath(m_path, true, true);
    m_path = QPainterPath();
}

void GdiCanvas::selectClipPath(int mode)
{
    // The path is already in picture coordinates, which is what combineClip expects.
    m_pathOpen = false;
    m_path.setFillRule(fillRule());
    combineClip(&m_path, mode);
    m_path = QPainterPath();
}

void GdiCanvas::flattenPath()
{
    QPainterPath flat;
    flat.setFillRule(m_path.fillRule());
    // Curves are replaced by polygons per subpath, keeping the fill rule.
    for (const QPolygonF& poly : m_path.toSubpathPolygons())
        flat.addPolygon(poly);
    m_path = flat;
}

void GdiCanvas::widenPath()
{
    // The path is cut near the picture before stroking, so widening a huge path stays bounded.
    QPainterPathStroker stroker(GdiStyle::pen(m_dc.pen, logicalScale(), deviceScale()));
    m_path = stroker.createStroke(cutToPicture(m_path));
}

// ---- clipping -------------------------------------------------------------------------------

void GdiCanvas::intersectClipRect(QRectF r)
{
    QPainterPath rect;
    rect.addRect(r.normalized());
    const QPainterPath mapped = toPicture(rect);
    combineClip(&mapped, 1);
}

void GdiCanvas::excludeClipRect(QRectF r)
{
    QPainterPath rect;
    rect.addRect(r.normalized());
    const QPainterPath mapped = toPicture(rect);
    combineClip(&mapped, 4);
}

void GdiCanvas::combineClip(const QPainterPath* region, int mode)
{
    // With no clip set, everything means the picture plus one pixel on each side.
    QPainterPath everything;
    everything.addRect(QRectF(QPointF(-1, -1), QSizeF(m_picture) + QSizeF(2, 2)));
    const QPainterPath current = m_dc.clip.value_or(everything);
    const QPainterPath r = region ? cutToPicture(*region) : QPainterPath();
    switch (mode) {
    // Modes 1 to 5 match GDI's RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF and RGN_COPY.
    case 1: m_dc.clip = current.intersected(r); break;
    case 2:
        // An OR with no clip set leaves the drawing unclipped, since the clip already covers
        // everything.
        if (m_dc.clip)
            m_dc.clip = current.united(r);
        break;
    case 3: m_dc.clip = current.united(r).subtracted(current.intersected(r)); break;
    case 4: m_dc.clip = current.subtracted(r); break;
    case 5:
        if (region)
            m_dc.clip = r;
        else
            m_dc.clip.reset();
        break;
    // An unknown mode leaves the clip and the painter unchanged.
    default: return;
    }
    applyClip();
}

void GdiCanvas::offsetClip(QPointF logicalOffset)
{
    if (!m_dc.clip)
        return;
    QTransform t;
    if (!logicalToPicture(t))
        return;
    // The offset is mapped as a displacement, the difference of two mapped points, so the
    // mapping's translation cancels out. Shifts beyond kFar are ignored.
    const QPointF d = t.map(logicalOffset) - t.map(QPointF(0, 0));
    if (std::abs(d.x()) > kFar || std::abs(d.y()) > kFar)
        return;
    m_dc.clip->translate(d);
    applyClip();
}

// ---- drawing --------------------------------------------------------------------------------

void GdiCanvas::draw(const QPainterPath& logical, bool fill, bool stroke)
{
    // Inside a bracket, even a filled shape is only collected as its own figure, not painted.
    if (m_pathOpen) {
        addToPath(logical, false);
        return;
    }
    QPainterPath mapped = toPicture(logical);
    mapped.setFillRule(fillRule());
    drawPicturePath(mapped, fill, stroke);
}

namespace {
// QRectF::contains is false for an empty rectangle, and a straight line's bounds are empty.
bool encloses(const QRectF& outer, const QRectF& inner)
{
    // Inclusive bounds, so a zero-width or zero-height box still counts as enclosed.
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top()
        && inner.bottom() <= outer.bottom();
}
}  // namespace

QPainterPath GdiCanvas::cutToPicture(const QPainterPath& path) const
{
    // Paths whose control points lie near the picture are returned unchanged; others are
    // intersected with a window reaching 1000 px past each edge.
    if (encloses(nearPicture(), path.controlPointRect()))
        return path;
    QPainterPath window;
    window.addRect(QRectF(-1000, -1000, m_picture.width() + 2000.0, m_picture.height() + 2000.0));
    QPainterPath cut = path.intersected(window);
    // The fill rule is restored on the intersection result.
    cut.setFillRule(path.fillRule());
    return cut;
}

void GdiCanvas::drawPicturePath(const QPainterPath& path, bool fill, bool stroke)
{
    if (path.isEmpty())
        return;
    QPainter::CompositionMode mode;
    std::optional<QColor> forced;
    // The ROP2 code may map to a composition mode or force a colour; a code GdiStyle refuses draws
    // nothing.
    if (!GdiStyle::composition(m_dc.rop2, mode, forced))
        return;
    const bool rasterOp = mode != QPainter::CompositionMode_SourceOver;
    m_painter.setCompositionMode(mode);
    // Raster operations are drawn without antialiasing, since blended edge pixels would distort
    // the operation.
    m_painter.setRenderHint(QPainter::Antialiasing, !rasterOp);
    // Strokes reaching far past the picture are drawn solid and cut to it: dashes and curve
    // segments along a line thousands of pictures long would take minutes.
    const QRectF near = nearPicture();
    const bool far = !encloses(near, path.controlPointRect());

    if (fill && !m_dc.brush.isNull()) {
        QBrush brush = forced ? QBrush(*forced) : GdiStyle::brush(m_dc.brush, m_dc, deviceScale());
        const QPainterPath cut = far ? cutToPicture(path) : path;
        // The cost is estimated before painting; over the limit, this drawing and every later
        // checked one are abandoned.
        if (tooMuchWork(RasterWork::fill(cut, m_picture.height())))
            return;
        m_painter.fillPath(cut, brush);
    }
    if (stroke && !m_dc.pen.isNull()) {
        QPen pen = GdiStyle::pen(m_dc.pen, logicalScale(), deviceScale());
        if (forced)
            pen.setColor(*forced);
        pen.setMiterLimit(std::clamp(m_dc.miterLimit, 1.0, 100.0));
        // A pen wider than the picture covers no more of it, but costs the rasteriser dearly.
        pen.setWidthF(std::min(pen.widthF(), 2.0 * (m_picture.width() + m_picture.height())));
        // A dash pattern repeated beyond reason (a hostile width or length) is drawn solid.
        if (pen.style() != Qt::SolidLine) {
            double period = 0;
            for (qreal d : pen.dashPattern())
                period += d;
            // The dash lengths are multiplied by the pen width. Pattern [4, 2] at width 3 gives a
            // period of 18, and a path 1,000,000 px long has about 55,556 repeats, more than
            // 20000, so it is drawn solid.
            period *= std::max(pen.widthF(), 1.0);
            if (period <= 0 || path.length() / period > kMaxDashes)
                pen.setStyle(Qt::SolidLine);
        }
        if (far || pen.widthF() > kWidePen) {
            // Offsetting curves by a very wide pen is slow in Qt's stroker: give it lines.
            if (far)
                pen.setStyle(Qt::SolidLine);
            if (pen.widthF() > kWidePen) {  // round ends that size are curves again
                pen.setJoinStyle(Qt::BevelJoin);
                pen.setCapStyle(pen.capStyle() == Qt::RoundCap ? Qt::SquareCap : pen.capStyle());
            }
            const QPainterPath clipped = PathGeometry::clipForStroke(path, near);
            if (tooMuchWork(strokeWork(clipped, pen.widthF())))
                return;
            strokeBounded(clipped, pen, !rasterOp);
        } else {
            if (tooMuchWork(strokeWork(path, pen.widthF())))
                return;
            // For a narrow stroke close to the picture, straight edges are snapped before
            // stroking.
            m_painter.strokePath(PathGeometry::snapStraightEdges(path), pen);
        }
    }
    // The composition mode is reset only when it was changed; the antialiasing hint is left as
    // set.
    if (rasterOp)
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// For picture-space paths with a caller-supplied brush; the DC's ROP2 and brush are not used, and
// edges are always antialiased.
void GdiCanvas::fillPicturePath(const QPainterPath& path, const QBrush& brush)
{
    const QPainterPath cut = cutToPicture(path);
    if (tooMuchWork(RasterWork::fill(cut, m_picture.height())))
        return;
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.fillPath(cut, brush);
}

void GdiCanvas::strokePicturePath(const QPainterPath& path, const QPen& pen)
{
    // Always drawn solid, with the same width cap and clipping as far strokes in drawPicturePath.
    QPen solid = pen;
    solid.setStyle(Qt::SolidLine);
    solid.setWidthF(std::min(pen.widthF(), 2.0 * (m_picture.width() + m_picture.height())));
    const QPainterPath clipped = PathGeometry::clipForStroke(path, nearPicture());
    if (tooMuchWork(strokeWork(clipped, solid.widthF())))
        return;
    strokeBounded(clipped, solid, true);
}

bool GdiCanvas::tooMuchWork(double work)
{
    // Latched: once set, every later check fails, whatever the work.
    if (work > m_limits.maxRecordWork)
        m_timedOut = true;
    return m_timedOut;
}

double GdiCanvas::strokeWork(const QPainterPath& path, double width) const
{
    // A thin pen draws lines; a wider one has its outline filled.
    const double side = std::max(m_picture.width(), m_picture.height());
    // For example, a 1 px pen is costed as lines over the longer picture side, and a 5 px pen as a
    // fill over the picture height.
    return width <= 1 ? RasterWork::line(path, side) : RasterWork::fill(path, m_picture.height(), width);
}

void GdiCanvas::strokeBounded(const QPainterPath& path, const QPen& pen, bool antialias)
{
    // Qt's antialiasing rasteriser takes seconds over the crossing outlines of a pen hundreds
    // of pixels wide (one dashed arc of a pen wider than the picture took 3 s); smoothing the
    // edges of a stroke that wide shows no difference, so it is filled without.
    m_painter.setRenderHint(QPainter::Antialiasing, antialias && pen.widthF() <= kWidePen);
    m_painter.strokePath(path, pen);
}

QRectF GdiCanvas::nearPicture() const
{
    // The margin is at least 2000 px: for 800x600 the rectangle runs from (-2000, -2000) to (2800,
    // 2600).
    const double margin = std::max(2000, std::max(m_picture.width(), m_picture.height()));
    return QRectF(QPointF(0, 0), QSizeF(m_picture)).adjusted(-margin, -margin, margin, margin);
}

}  // namespace metafile
