/*
 * Keeps the Normal view's picture state: a PictureModel that loads at the pool's Shown priority,
 * the surface that draws it, the display name, the natural and shown sizes, and the zoom count.
 * Every model change first runs takeSize, which resets the sizes to the new document's natural
 * size with zoom 0. setPicture puts a pasted image on the surface before making it the shown
 * document. whenWhole holds a command back while a quick look is shown, until the whole picture of
 * that file replaces it.
 */
#include "viewer/NormalPicture.h"

#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureViews.h"
#include "viewer/PictureSurface.h"
#include "viewer/SingleText.h"

#include <memory>

NormalPicture::NormalPicture(PicturePool& pool, PictureViews* views, PictureSurface& surface, QObject* parent)
    : QObject(parent), m_model(pool, PicturePool::Shown, views ? &views->gate() : nullptr), m_surface(surface)
{
    // The surface draws on white: see-through pictures come laid on white from the decode.
    m_model.setOnWhite(true);
    if (views)
        views->add(m_model);
    // Sizes first, so that everything listening to the model after this reads the new ones.
    connect(&m_model, &PictureModel::changed, this, &NormalPicture::takeSize);
}

void NormalPicture::whenWhole(QObject* context, std::function<void()> act)
{
    if (!isQuickLook()) {
        act();
        return;
    }
    const QString path = file();
    // The connection is held in a shared_ptr captured by the lambda, so the lambda can disconnect
    // itself on the change that ends the wait.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_model, &PictureModel::changed, context, [this, connection, path, act = std::move(act)] {
        if (isQuickLook() && file() == path)
            return;  // another look at the same picture: still waiting
        // Any other change ends the wait. act runs only if the same file is now shown whole, so
        // moving to another file drops it.
        disconnect(*connection);
        if (!isQuickLook() && file() == path)
            act();
    });
    // Lets the loader start the whole picture at once instead of waiting for a pause.
    emit wholeWanted();
}

QImage NormalPicture::picture() const
{
    const auto& shown = m_model.shown();
    return shown ? shown->picture() : QImage();
}

QString NormalPicture::file() const
{
    const auto& shown = m_model.shown();
    return shown ? shown->path() : QString();
}

Status NormalPicture::setPicture(const QImage& picture)
{
    // The surface comes first, so a picture it refuses never reaches the model, and the sizes and
    // zoom stay.
    const Status shown = m_surface.setPicture(picture);
    if (!shown) {
        emit failed(shown.error());
        return shown;
    }
    // An empty path marks the document as pasted. The model's change then runs takeSize, which
    // sets both sizes to picture.size() with zoom 0.
    m_model.show(PictureDocument::ready(QString(), LoadedPicture{picture, picture.size()}, &m_model.pool()));
    return shown;
}

void NormalPicture::takeSize()
{
    const auto& shown = m_model.shown();
    if (!shown)
        return;  // Close and Cut keep the sizes and the zoom
    const QSize natural = shown->naturalSize();
    m_naturalWidth = m_shownWidth = float(natural.width());
    m_naturalHeight = m_shownHeight = float(natural.height());
    m_zoomCount = 0;
    emit changed();
}

Status NormalPicture::showNatural()
{
    // Drawn in the display's colours; what leaves the program takes picture(), in sRGB.
    const auto& document = m_model.shown();
    const Status shown = m_surface.setPicture(document ? document->screenPicture() : QImage());
    if (!shown)
        emit failed(shown.error());
    return shown;
}

void NormalPicture::clearPicture()
{
    // The model's change runs takeSize, which returns early with no shown document, so the sizes
    // and zoom survive. changed is emitted here for the listeners of this object.
    m_model.clearShown();
    emit changed();
}

void NormalPicture::close()
{
    m_picFile.clear();
    m_model.close();
    emit changed();
}

bool NormalPicture::isShown() const
{
    return m_surface.hasPicture();
}

Result<QImage> NormalPicture::shownImage() const
{
    return m_surface.Image();
}

PictureSurface::Shot NormalPicture::shot() const
{
    return m_surface.shot();
}

void NormalPicture::setPicFile(const QString& name)
{
    m_picFile = name;
    emit changed();
}

void NormalPicture::setShownSize(float width, float height, int16_t zoomCount)
{
    m_shownWidth = width;
    m_shownHeight = height;
    m_zoomCount = zoomCount;
    emit changed();
}

void NormalPicture::resetToNaturalSize()
{
    setShownSize(m_naturalWidth, m_naturalHeight, 0);
}

QString NormalPicture::statusLine() const
{
    return QStringLiteral("Width:") + singleText(m_naturalWidth) + QStringLiteral("    Height:")
        + singleText(m_naturalHeight) + QStringLiteral("   Zoom 1:") + QString::number(m_zoomCount);
}
