#pragma once

#include "metafile/GdiCanvas.h"

namespace metafile {

// Bitmap transfers of GDI: a source rectangle of a bitmap stretched, mirrored or turned into a
// logical destination, with its raster operation; and pattern blits that have no source.
class BlitPainter {
public:
    static void blit(GdiCanvas& canvas, QRectF destLogical, const QImage& image, QRectF source, uint32_t rop,
                     int constantAlpha = -1);
    static void patBlt(GdiCanvas& canvas, QRectF destLogical, uint32_t rop);
};

}  // namespace metafile
