#pragma once

#include "metafile/ByteView.h"
#include "metafile/MetafilePlayer.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

namespace metafile {

// What the header of a metafile tells before any record is played: its kind, where its
// records start, and the rectangles that fix its natural size.
struct MetafileHeader {
    Kind kind = Kind::None;
    int64_t firstRecord = 0;

    // EMF: the picture frame in 0.01 mm and the reference device.
    QRect frame;          // left, top, right, bottom as stored (QRect built from coordinates)
    QSizeF devicePixels;  // reference device size in pixels
    QSizeF deviceMm;      // and in millimetres
    uint32_t handles = 0;

    // Placeable WMF: bounding box in logical units and logical units per inch.
    QRect bbox;
    int unitsPerInch = 0;
    uint32_t wmfObjects = 0;

    static MetafileHeader read(ByteView data);
    // Device pixels per millimetre of the EMF's reference device, guarded against zeros.
    QPointF devicePixelsPerMm() const;
};

Kind sniffBytes(ByteView head);

}  // namespace metafile
