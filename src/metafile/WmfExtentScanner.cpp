/*
 * Scans a WMF's records for the logical rectangle the picture covers, without drawing. A window
 * extent is used first, placed at the window origin if one was set. Failing that, the viewport
 * extent from the origin is used, then the bounds of the points the drawing records use, and
 * otherwise a null rectangle. For each setting, the last record wins.
 */
#include "metafile/WmfExtentScanner.h"

#include "metafile/WmfRecordStream.h"
#include "metafile/WmfRecords.h"

#include <optional>

namespace metafile {

namespace {
void include(std::optional<QRectF>& bounds, double x, double y)
{
    // Points are kept by their extremes: QRectF::united would drop an empty rectangle.
    if (!bounds) {
        bounds = QRectF(x, y, 0, 0);
        return;
    }
    const double left = std::min(bounds->left(), x), top = std::min(bounds->top(), y);
    const double right = std::max(bounds->right(), x), bottom = std::max(bounds->bottom(), y);
    bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Parameters of WMF records run from the last to the first, so (y, x) pairs are read backwards.
void includeRect(std::optional<QRectF>& bounds, ByteView p, int64_t at)
{
    // In a rectangle's parameters, bytes 6 and 4 hold one corner's x and y, and bytes 2 and 0 hold
    // the other corner's.
    include(bounds, p.i16(at + 6), p.i16(at + 4));
    include(bounds, p.i16(at + 2), p.i16(at));
}
}  // namespace

QRectF WmfExtentScanner::logicalExtent(ByteView file, int64_t firstRecord)
{
    std::optional<QPointF> windowOrg, windowExt, viewportExt;
    std::optional<QRectF> bounds;
    WmfRecordStream stream(file, firstRecord);
    WmfRecordStream::Record r;
    while (stream.next(r)) {
        const ByteView p = r.params;
        switch (r.function) {
        case wmr::SetWindowOrg: windowOrg = QPointF(p.i16(2), p.i16(0)); break;
        case wmr::SetWindowExt: windowExt = QPointF(p.i16(2), p.i16(0)); break;
        case wmr::SetViewportExt: viewportExt = QPointF(p.i16(2), p.i16(0)); break;
        case wmr::MoveTo:
        case wmr::LineTo:
        // The point's y and x are the last two values, so any leading parameters are skipped.
        case wmr::SetPixel: include(bounds, p.i16(p.size() - 2), p.i16(p.size() - 4)); break;
        case wmr::Rectangle:
        case wmr::Ellipse: includeRect(bounds, p, 0); break;
        // The box comes after two leading values.
        case wmr::RoundRect: includeRect(bounds, p, 4); break;
        case wmr::Arc:
        case wmr::Pie:
        // These records start with their two radial points, and only the box after them is
        // counted.
        case wmr::Chord: includeRect(bounds, p, 8); break;
        case wmr::Polygon:
        case wmr::Polyline: {
            const int n = p.u16(0);
            // Polygon points are stored x then y, in order, after a count. Reading stops where the
            // parameters end, whatever the count says.
            for (int i = 0; i < n && p.has(2 + i * 4, 4); ++i)
                include(bounds, p.i16(2 + i * 4), p.i16(4 + i * 4));
            break;
        }
        case wmr::PolyPolygon: {
            const int polys = p.u16(0);
            int64_t total = 0;
            for (int i = 0; i < polys; ++i)
                total += p.u16(2 + i * 2);
            // Counts of 3 and 4 for two polygons give 7 points, starting at byte 6.
            const int64_t at = 2 + int64_t(polys) * 2;
            for (int64_t i = 0; i < total && p.has(at + i * 4, 4); ++i)
                include(bounds, p.i16(at + i * 4), p.i16(at + i * 4 + 2));
            break;
        }
        default: break;
        }
    }
    if (windowExt && windowExt->x() != 0 && windowExt->y() != 0) {
        const QPointF org = windowOrg.value_or(QPointF());
        return QRectF(org, QSizeF(windowExt->x(), windowExt->y()));
    }
    if (viewportExt && viewportExt->x() != 0 && viewportExt->y() != 0)
        return QRectF(QPointF(), QSizeF(viewportExt->x(), viewportExt->y()));
    // A window or viewport extent may be negative and is kept as is. Point bounds are used only
    // when both sides are positive.
    if (bounds && bounds->width() > 0 && bounds->height() > 0)
        return *bounds;
    return {};
}

}  // namespace metafile
