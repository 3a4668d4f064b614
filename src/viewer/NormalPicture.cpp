#include "viewer/NormalPicture.h"

#include "contracts/MainState.h"
#include "platform/ImageControl.h"
#include "viewer/PictureSurface.h"
#include "viewer/SingleText.h"

NormalPicture::NormalPicture(ImageControl& holder, PictureSurface& surface, MainState& state, QObject* parent)
    : QObject(parent), m_holder(holder), m_surface(surface), m_state(state)
{
}

QImage NormalPicture::picture() const
{
    return m_holder.Picture();
}

Status NormalPicture::setPicture(const QImage& picture)
{
    const Status shown = m_surface.setPicture(picture);
    if (!shown) {
        emit failed(shown.error());
        return shown;
    }
    adopt(picture, QString());
    return shown;
}

void NormalPicture::adopt(const QImage& picture, const QString& file)
{
    m_holder.setPicture(picture);
    m_file = file;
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
    m_holder.setPicture(QImage());
    m_file.clear();
    emit changed();
}

void NormalPicture::close()
{
    m_surface.clearPicture();
    m_holder.setPicture(QImage());
    m_file.clear();
    m_state.picFile.clear();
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
    return m_state.picFile;
}

void NormalPicture::setPicFile(const QString& name)
{
    m_state.picFile = name;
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
    return QStringLiteral("Width:") + singleText(m_naturalWidth) + QStringLiteral("    Height:") +
           singleText(m_naturalHeight) + QStringLiteral("   Zoom 1:") + QString::number(m_zoomCount);
}
