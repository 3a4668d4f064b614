/*
 * Turns the zoom commands into a shown size on the picture, which the view then shows. Zoom scales
 * by ZoomStep and counts the steps taken; Fit sizes the picture to the area and resets the count
 * to 0. setZoomPower only changes the step used by later zooms.
 */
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
    // Saturates instead of wrapping: a count past the 16-bit range would show the wrong sign.
    m_picture.setShownSize(float(width + direction * width * step), float(height + direction * height * step),
                           int16_t(std::clamp(m_picture.zoomCount() + direction, -32768, 32767)));
    m_view.showAtShownSize();
}

void ZoomCommands::Fit()
{
    // A natural width of 0 would divide by zero in the height below.
    if (!m_picture.hasPicture() || m_picture.naturalWidth() <= 0)
        return;
    const float areaWidth = float(m_view.areaWidth());
    const float areaHeight = float(m_view.areaHeight());
    float shownWidth = areaWidth;
    // A 1000×500 picture in an 800×600 area gives 800×400, which fits. A 500×1000 picture gives
    // 800×1600, and then f = 0.375 brings it to 300×600.
    float shownHeight = m_picture.naturalHeight() * (areaWidth / m_picture.naturalWidth());
    if (shownHeight > areaHeight) {
        const float f = areaHeight / shownHeight;
        shownWidth = shownWidth * f;
        shownHeight = shownHeight * f;
    }
    m_picture.setShownSize(shownWidth, shownHeight, 0);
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
