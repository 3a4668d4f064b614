#pragma once

#include "metafile/GdiCanvas.h"

#include <QString>
#include <QVector>

namespace metafile {

// Draws GDI text records: the selected font at its logical height, the alignment flags,
// escapement, per-character advances, opaque and clipping rectangles.
class TextPainter {
public:
    struct Run {
        QPointF reference;  // logical
        QString text;
        QVector<double> dx;    // logical advances, one per UTF-16 unit, or empty
        uint32_t options = 0;  // ETO_* flags
        QRectF rect;           // logical, used with ETO_OPAQUE / ETO_CLIPPED
        bool hasRect = false;
    };
    static void draw(GdiCanvas& canvas, const Run& run);
};

}  // namespace metafile
