#include "browse/ThumbRenderer.h"

#include "platform/Halftone.h"
#include "platform/Pictures.h"

namespace {

QImage blankSurface(QSize size, const QColor& background)
{
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(background);
    return surface;
}

}  // namespace

void DrawThumbnail(const QImage& source, QImage& dest, const QColor& background)
{
    dest.fill(background);
    if (source.isNull())
        return;
    HalftoneStretch(dest, thumbmath::drawnRect(source.size(), dest.size()), source);
}

Result<ThumbPicture> renderThumbnail(const QString& path, const QColor& background, QSize dest,
                                     DecodeBudget* budget)
{
    QSize natural;
    auto reduced = LoadPictureReduced(path, &natural, [dest](QSize full) {
        return thumbmath::drawnRect(full, dest).size();
    }, budget);
    if (!reduced)
        return reduced.error();
    ThumbPicture thumb{blankSurface(dest, background), natural};
    // The rectangle comes from the natural size; the reduced decode only feeds the averaging.
    HalftoneStretch(thumb.image, thumbmath::drawnRect(natural, dest), *reduced);
    return thumb;
}
