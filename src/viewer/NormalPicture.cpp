#include "viewer/NormalPicture.h"

#include "pictures/CurrentPicture.h"
#include "pictures/PictureDocument.h"
#include "viewer/PictureSurface.h"
#include "viewer/SingleText.h"

NormalPicture::NormalPicture(CurrentPicture& current, PictureSurface& surface, QObject* parent)
    : QObject(parent), m_current(current), m_surface(surface)
{
}

QImage NormalPicture::picture() const
{
    return m_current.picture();
}

QString NormalPicture::file() const
{
    return m_current.file();
}

Status NormalPicture::setPicture(const QImage& picture)
{
    const Status shown = m_surface.setPicture(picture);
    if (!shown) {
        emit failed(shown.error());
        return shown;
    }
    m_current.setPicture(picture);
    takeSize(picture);
    return shown;
}

void NormalPicture::adopt(std::shared_ptr<PictureDocument> document)
{
    const QImage picture = document->picture();
    m_current.show(std::move(document));
    takeSize(picture);
}

void NormalPicture::takeSize(const QImage& picture)
{
    m_naturalWidth = m_shownWidth = float(picture.width());
    m_naturalHeight = m_shownHeight = float(picture.height());
    m_zoomCount = 0;
    emit changed();
}

Status NormalPicture::showNatural()
{
    const Status shown = m_surface.setPicture(picture());
    if (!shown)
        emit failed(shown.error());
    return shown;
}

void NormalPicture::clearPicture()
{
    m_surface.clearPicture();
    m_current.clearPicture();
    emit changed();
}

void NormalPicture::close()
{
    m_surface.clearPicture();
    m_current.close();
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

QString NormalPicture::picFile() const
{
    return m_current.picFile();
}

void NormalPicture::setPicFile(const QString& name)
{
    m_current.setPicFile(name);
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
