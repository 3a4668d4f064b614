#pragma once

#include "metafile/GdiObjects.h"

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <optional>

namespace metafile {

// The device context as GDI keeps it: what SaveDC saves and RestoreDC brings back.
struct DcState {
    int mapMode = 1;  // MM_TEXT
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world;

    LogPen pen;
    LogBrush brush;
    LogFont font;
    Palette palette;

    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = 2;        // OPAQUE
    int polyFillMode = 1;  // ALTERNATE
    int rop2 = 13;         // R2_COPYPEN
    uint32_t textAlign = 0;
    int arcDirection = 1;  // counter-clockwise
    double miterLimit = 10;
    int textCharExtra = 0;
    QPointF brushOrg;

    QPointF currentPosition;           // logical
    std::optional<QPainterPath> clip;  // picture pixels; none means no clipping
};

}  // namespace metafile
