#pragma once

#include "browse/ThumbMath.h"
#include "platform/VbError.h"

#include <QColor>
#include <QImage>
#include <QString>

class DecodeBudget;

// One cell's drawing: the picture scaled and centred on a 140 x 105 surface, and the picture's
// natural size (what the surface figures are computed from).
struct ThumbPicture {
    QImage image;
    QSize natural;
};

// Draws `source` scaled and centred on `dest` (cleared to `background` first) in exactly
// thumbmath::drawnRect(source size, dest size), with the halftone reduction.
void DrawThumbnail(const QImage& source, QImage& dest, const QColor& background);

// Loads `path` and draws its thumbnail. A JPEG is decoded at the reduced size that still covers
// the drawn rectangle, so only the figures of the natural size are needed. Safe on any thread;
// with a `budget`, the decode waits there for its memory.
Result<ThumbPicture> renderThumbnail(const QString& path, const QColor& background,
                                     QSize dest = thumbmath::kThumbSize, DecodeBudget* budget = nullptr);
