#include "browse/ThumbRenderer.h"

#include "browse/ThumbCache.h"
#include "pictures/Halftone.h"
#include "pictures/PictureSniff.h"
#include "pictures/Pictures.h"

#include <QImageReader>

namespace {

QImage blankSurface(QSize size, const QColor& background)
{
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(background);
    return surface;
}

// The upright size from the file's header, for entries of other programs that do not record it.
QSize headerSize(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

// The large entry's picture; one with transparency keeps it for the other programs that show it.
QImage largePicture(const QImage& reduced, QSize natural)
{
    const QSize size = ThumbCache::largeSize(natural);
    if (reduced.size() == size)
        return reduced;
    if (reduced.hasAlphaChannel())
        return reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return halftoneScaled(reduced, size);
}

}  // namespace

QSize deviceSize(QSize logical, qreal ratio)
{
    return (QSizeF(logical) * ratio).toSize();
}

QRect deviceRect(const QRect& logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toRect();
}

ThumbPicture drawnThumbnail(const QImage& picture, QSize natural, const QColor& background, QSize dest, qreal ratio)
{
    ThumbPicture thumb{blankSurface(deviceSize(dest, ratio), background), natural, std::nullopt, QByteArray()};
    // The rectangle comes from the natural size, laid out in logical pixels as at a ratio of 1;
    // the smaller picture only feeds the averaging.
    HalftoneStretch(thumb.image, deviceRect(thumbmath::drawnRect(natural, dest), ratio), picture);
    thumb.image.setDevicePixelRatio(ratio);
    return thumb;
}

void DrawThumbnail(const QImage& source, QImage& dest, const QColor& background)
{
    dest.fill(background);
    if (source.isNull())
        return;
    HalftoneStretch(dest, thumbmath::drawnRect(source.size(), dest.size()), source);
}

Result<ThumbPicture> renderThumbnail(const QString& path, const QColor& background, QSize dest, DecodeBudget* budget,
                                     const PictureDecoder& decode, qreal ratio)
{
    auto reduced = decode(path, PictureRequest::reduced([dest, ratio](QSize full) {
                              return deviceRect(thumbmath::drawnRect(full, dest), ratio).size();
                          }),
                          budget);
    if (!reduced)
        return reduced.error();
    return drawnThumbnail(reduced->picture, reduced->natural, background, dest, ratio);
}

Result<ThumbPicture> renderCachedThumbnail(const QString& path, const QColor& background, const ThumbCache* cacheOrNull,
                                           QSize dest, DecodeBudget* budget, const PictureDecoder& decode, qreal ratio)
{
    const auto source = cacheOrNull ? ThumbCache::source(path) : std::nullopt;
    if (!source || !cacheOrNull->covers(*source))
        return renderThumbnail(path, background, dest, budget, decode, ratio);
    const ThumbCache& cache = *cacheOrNull;
    // Another program's entry may stand for a file our loader refuses (a format we do not read,
    // a cut file, a drawing past its time): it is used only for a file we have not failed to
    // read and that passes the loader's structure checks; other files go the way of any file.
    auto entry = cache.find(*source);
    const bool failedBefore = (!entry || !entry->ours) && cache.hasFailure(*source);
    if (entry && (entry->ours || (!failedBefore && pictureFileLooksLoadable(path)))) {
        const QSize natural = entry->natural.isValid() ? entry->natural : headerSize(path);
        if (!natural.isEmpty()) {
            ThumbPicture thumb = drawnThumbnail(entry->image, natural, background, dest, ratio);
            thumb.entry = std::move(entry->file);
            return thumb;
        }
    }
    if (failedBefore)
        return VbError::fromNumber(vberr::kInvalidPicture);
    auto reduced = decode(
        path, PictureRequest::reduced([dest, ratio](QSize full) {
            return deviceRect(thumbmath::drawnRect(full, dest), ratio).size().expandedTo(ThumbCache::largeSize(full));
        }),
        budget);
    if (!reduced) {
        // Only a file that is not a picture fails again the same way; a busy or missing one may not.
        if (reduced.error().number == vberr::kInvalidPicture)
            cache.storeFailure(*source);
        return reduced.error();
    }
    const QSize natural = reduced->natural;
    cache.store(*source, largePicture(reduced->picture, natural), natural);
    return drawnThumbnail(reduced->picture, natural, background, dest, ratio);
}
