#pragma once

#include "metafile/DcState.h"
#include "metafile/PlayDeadline.h"
#include "metafile/RenderLimits.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <vector>

namespace metafile {

// The device context of a metafile played onto a QPainter: mapping from logical units to
// picture pixels, SaveDC/RestoreDC, paths, clipping and the drawing primitives of GDI.
// Geometry is mapped to picture pixels here and drawn with an identity painter transform, so
// hatch patterns and hairlines stay in device pixels as GDI draws them.
class GdiCanvas {
public:
    // Pens wider than this many picture pixels are stroked as lines, without antialiasing.
    static constexpr double kWidePen = 256;

    GdiCanvas(QPainter& painter, QSize picture, const RenderLimits& limits, PlayDeadline& deadline);

    // EMF: device pixels of the reference device to picture pixels. WMF: the window is mapped
    // straight onto the picture and viewport records are ignored.
    void setDeviceToPicture(const QTransform& t) { m_deviceToPicture = t; }
    void setWmfWindowMapping(bool on) { m_wmf = on; }
    void setDevicePixelsPerMm(QPointF v) { m_pxPerMm = v; }

    DcState& dc() { return m_dc; }
    const DcState& dc() const { return m_dc; }
    QPainter& painter() { return m_painter; }
    const RenderLimits& limits() const { return m_limits; }
    QSize pictureSize() const { return m_picture; }
    // A file whose records would take longer than the limit is given up, not waited for: the
    // players ask before each record, and once it said yes, timedOut() tells their callers.
    bool outOfTime() { return m_timedOut = m_timedOut || m_deadline.expired(); }
    bool timedOut() const { return m_timedOut; }
    // Gives the play up, as if out of time, before one drawing whose work (RasterWork) alone is
    // past the limit: the clock is only read between records.
    bool tooMuchWork(double work);

    // Logical (after the world transform) to picture pixels; false when it is unusable.
    bool logicalToPicture(QTransform& out) const;
    QTransform deviceToPicture() const { return m_deviceToPicture; }
    double deviceScale() const;
    double logicalScale() const;  // picture pixels per logical unit

    void saveDc();
    void restoreDc(int which);

    // Drawing, in logical coordinates. Inside BEGINPATH they add to the path instead.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& pts);
    void polylineTo(const QPolygonF& pts);
    void polygon(const QPolygonF& pts);
    void polyPolygon(const QVector<QPolygonF>& polys);
    void polyPolyline(const QVector<QPolygonF>& polys);
    void polyBezier(const QPolygonF& pts);
    void polyBezierTo(const QPolygonF& pts);
    void polyDraw(const QPolygonF& pts, const QVector<uint8_t>& types);
    void rectangle(QRectF r);
    void roundRect(QRectF r, QSizeF corner);
    void ellipse(QRectF r);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(QRectF box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDeg, double sweepDeg);
    void setPixel(QPointF p, QColor c);

    void beginPath();
    void endPath() { m_pathOpen = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);
    void flattenPath();
    void widenPath();

    // Clipping. Rectangles are logical; regions are already in picture pixels.
    void intersectClipRect(QRectF r);
    void excludeClipRect(QRectF r);
    void combineClip(const QPainterPath* region, int mode);  // RGN_AND 1, OR 2, XOR 3, DIFF 4, COPY 5
    void offsetClip(QPointF logicalOffset);

    // Regions in picture pixels.
    void fillPicturePath(const QPainterPath& path, const QBrush& brush);
    void strokePicturePath(const QPainterPath& path, const QPen& pen);

    // Maps a logical path into picture pixels; empty when the mapping is unusable.
    QPainterPath toPicture(const QPainterPath& logical) const;
    QPointF toPicture(QPointF logical) const;
    void applyClip();
    // A path reaching far beyond the picture, cut down to a margin around it.
    QPainterPath cutToPicture(const QPainterPath& path) const;
    // The picture with a wide margin: geometry beyond it is never seen.
    QRectF nearPicture() const;

private:
    void draw(const QPainterPath& logical, bool fill, bool stroke);
    void drawPicturePath(const QPainterPath& path, bool fill, bool stroke);
    void strokeBounded(const QPainterPath& path, const QPen& pen, bool antialias);
    // What stroking `path` with a pen `width` pixels wide costs, as RasterWork counts it.
    double strokeWork(const QPainterPath& path, double width) const;
    void addToPath(const QPainterPath& logical, bool connect);
    Qt::FillRule fillRule() const { return m_dc.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    QPainter& m_painter;
    QSize m_picture;
    RenderLimits m_limits;
    QTransform m_deviceToPicture;
    QPointF m_pxPerMm{96.0 / 25.4, 96.0 / 25.4};
    bool m_wmf = false;
    DcState m_dc;
    std::vector<DcState> m_saved;

    bool m_pathOpen = false;
    QPainterPath m_path;  // picture pixels
    int64_t m_pathElements = 0;
    bool m_clipApplied = false;
    PlayDeadline& m_deadline;
    bool m_timedOut = false;
};

}  // namespace metafile
