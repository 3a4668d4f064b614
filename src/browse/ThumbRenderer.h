#pragma once

#include "browse/ThumbKeep.h"
#include "browse/ThumbMath.h"
#include "pictures/PictureRequest.h"
#include "pictures/VbError.h"

#include <QColor>
#include <QImage>
#include <QString>

class DecodeBudget;
class ThumbCache;

// One cell's drawing: the picture scaled and centred on a 140 x 105 surface (of that many
// logical pixels: at a device pixel ratio of 2 it has 280 x 210 pixels and says so), and the
// picture's natural size (what the surface figures are computed from).
struct ThumbPicture {
    QImage image;
    QSize natural;
    std::optional<ThumbKeep::Place> kept;  // where a build's keep holds the image
    QByteArray entry;                      // the cache entry it was drawn from, when it was
};

// `picture` (of a picture whose natural size is `natural`) drawn scaled and centred on a
// `dest` surface cleared to `background`, in exactly thumbmath::drawnRect(natural, dest), at
// `ratio` device pixels to the logical pixel.
ThumbPicture drawnThumbnail(const QImage& picture, QSize natural, const QColor& background,
                            QSize dest = thumbmath::kThumbSize, qreal ratio = 1);

// The surface's device pixels, and the drawn rectangle's, at `ratio`.
QSize deviceSize(QSize logical, qreal ratio);
QRect deviceRect(const QRect& logical, qreal ratio);

// Draws `source` scaled and centred on `dest` (cleared to `background` first) in exactly
// thumbmath::drawnRect(source size, dest size), with the halftone reduction.
void DrawThumbnail(const QImage& source, QImage& dest, const QColor& background);

// Loads `path` and draws its thumbnail. A JPEG is decoded at the reduced size that still covers
// the drawn rectangle, so only the figures of the natural size are needed. Safe on any thread;
// with a `budget`, the decode waits there for its memory. `decode` reads the file. Drawn at
// `ratio` device pixels to the logical pixel, from a decode that covers them.
Result<ThumbPicture> renderThumbnail(const QString& path, const QColor& background, QSize dest = thumbmath::kThumbSize,
                                     DecodeBudget* budget = nullptr, const PictureDecoder& decode = decodePicture,
                                     qreal ratio = 1);

// The same through the shared thumbnail cache: a current entry is drawn from without decoding
// the file (into the rectangle of the natural size it records), another program's only when this
// program has no failure entry for the file and the file passes the loader's structure checks
// (pictureFileLooksLoadable); otherwise the file is drawn as above and its entry written, or,
// when it is not a picture, its failure entry, so that it is not read again until it changes.
// Without a cache, as above. The large entries (256 pixels) serve every ratio: a cell needs more
// than a normal entry's 128 pixels already at a ratio of 1.
Result<ThumbPicture> renderCachedThumbnail(const QString& path, const QColor& background, const ThumbCache* cache,
                                           QSize dest = thumbmath::kThumbSize, DecodeBudget* budget = nullptr,
                                           const PictureDecoder& decode = decodePicture, qreal ratio = 1);
