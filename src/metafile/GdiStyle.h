#pragma once

#include "metafile/DcState.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

namespace metafile {

// Turns GDI pens, brushes and mixing modes into their QPainter equivalents, in picture pixels.
class GdiStyle {
public:
    // scale: picture pixels per logical unit; deviceScale: picture pixels per device pixel.
    static QPen pen(const LogPen& pen, double scale, double deviceScale);
    static QBrush brush(const LogBrush& brush, const DcState& dc, double deviceScale);
    static QImage hatchPattern(uint32_t hatch, QColor line, QColor background);

    // How a ROP2 mix mode draws: false when it draws nothing at all.
    static bool composition(int rop2, QPainter::CompositionMode& mode, std::optional<QColor>& forcedColor);
    // How a ternary raster operation of a blit draws; false for operations we cannot express.
    enum class BlitKind { Source, Pattern, Fill, Skip };
    static BlitKind rasterOp(uint32_t rop, QPainter::CompositionMode& mode, std::optional<QColor>& fill);
};

}  // namespace metafile
