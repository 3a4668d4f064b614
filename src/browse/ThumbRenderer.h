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

// One cell's drawing: the picture scaled and centred on a 140 x 105 surface, and the picture's
// natural size (what the surface figures are computed from).
struct ThumbPicture {
    QImage image;
    QSize natural;
    std::optional<ThumbKeep::Place> kept;  // where a build's keep holds the image
    QByteArray entry;                      // the cache entry it was drawn from, when it was
};

// `picture` (of a picture whose natural size is `natural`) drawn scaled and centred on a
// `dest` surface cleared to `background`, in exactly thumbmath::drawnRect(natural, dest).
ThumbPicture drawnThumbnail(const QImage& picture, QSize natural, const QColor& background,
                            QSize dest = thumbmath::kThumbSize);

// Draws `source` scaled and centred on `dest` (cleared to `background` first) in exactly
// thumbmath::drawnRect(source size, dest size), with the halftone reduction.
void DrawThumbnail(const QImage& source, QImage& dest, const QColor& background);

// Loads `path` and draws its thumbnail. A JPEG is decoded at the reduced size that still covers
// the drawn rectangle, so only the figures of the natural size are needed. Safe on any thread;
// with a `budget`, the decode waits there for its memory. `decode` reads the file.
Result<ThumbPicture> renderThumbnail(const QString& path, const QColor& background, QSize dest = thumbmath::kThumbSize,
                                     DecodeBudget* budget = nullptr, const PictureDecoder& decode = decodePicture);

// The same through the shared thumbnail cache: a current entry is drawn from without decoding
// the file (into the rectangle of the natural size it records), another program's only when this
// program has no failure entry for the file and the file passes the loader's structure checks
// (pictureFileLooksLoadable); otherwise the file is drawn as above and its entry written, or,
// when it is not a picture, its failure entry, so that it is not read again until it changes.
// Without a cache, as above.
Result<ThumbPicture> renderCachedThumbnail(const QString& path, const QColor& background, const ThumbCache* cache,
                                           QSize dest = thumbmath::kThumbSize, DecodeBudget* budget = nullptr,
                                           const PictureDecoder& decode = decodePicture);
