#include "viewer/ZoomCommands.h"

#include "contracts/MainState.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureSurface.h"
#include "viewer/PictureView.h"

#include <algorithm>

ZoomCommands::ZoomCommands(NormalPicture& picture, PictureView& view, PictureSurface& surface,
                           ProgramSettings& settings)
    : m_picture(picture), m_view(view), m_surface(surface), m_settings(settings)
{
}

void ZoomCommands::Zoom(int direction)
{
    if (!m_picture.hasPicture())
        return;
    // From the size the surface has, so every step starts at whole pixels.
    const double height = m_surface.height();
    const double width = m_surface.width();
    const double step = m_settings.ZoomStep;
    m_picture.ShownHeight = float(height + direction * height * step);
    m_picture.ShownWidth = float(width + direction * width * step);
    // Saturates instead of wrapping: a count past the 16-bit range would show the wrong sign.
    m_picture.ZoomCount = int16_t(std::clamp(m_picture.ZoomCount + direction, -32768, 32767));
    m_view.showAtShownSize();
}

void ZoomCommands::Fit()
{
    if (!m_picture.hasPicture() || m_picture.NaturalWidth <= 0)
        return;
    const float areaWidth = float(m_view.areaWidth());
    const float areaHeight = float(m_view.areaHeight());
    float shownWidth = areaWidth;
    float shownHeight = m_picture.NaturalHeight * (areaWidth / m_picture.NaturalWidth);
    if (shownHeight > areaHeight) {
        const float f = areaHeight / shownHeight;
        shownWidth = shownWidth * f;
        shownHeight = shownHeight * f;
    }
    m_picture.ShownWidth = shownWidth;
    m_picture.ShownHeight = shownHeight;
    m_picture.ZoomCount = 0;
    m_view.showAtShownSize();
}

void ZoomCommands::NaturalSize()
{
    if (!m_picture.hasPicture())
        return;
    m_view.ShowNaturalSize();
}

void ZoomCommands::setZoomPower(int value)
{
    m_settings.ZoomStep = float(value) / 100.0f;
}
