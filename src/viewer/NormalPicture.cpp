#include "viewer/NormalPicture.h"

#include "platform/ImageControl.h"
#include "contracts/MainState.h"
#include "viewer/SingleText.h"

NormalPicture::NormalPicture(ImageControl& holder, MainState& state)
    : m_holder(holder), m_state(state)
{
}

QImage NormalPicture::holderPicture() const
{
    return m_holder.Picture();
}

void NormalPicture::setHolderPicture(const QImage& picture)
{
    m_holder.setPicture(picture);
    NaturalWidth = ShownWidth = float(picture.width());
    NaturalHeight = ShownHeight = float(picture.height());
    ZoomCount = 0;
}

void NormalPicture::clearHolder()
{
    m_holder.setPicture(QImage());
}

QString NormalPicture::picFile() const
{
    return m_state.picFile;
}

void NormalPicture::setPicFile(const QString& name)
{
    m_state.picFile = name;
}

QString NormalPicture::statusLine() const
{
    return QStringLiteral("Width:") + singleText(NaturalWidth) + QStringLiteral("    Height:") +
           singleText(NaturalHeight) + QStringLiteral("   Zoom 1:") + QString::number(ZoomCount);
}
