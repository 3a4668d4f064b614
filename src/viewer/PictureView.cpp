/*
 * Drives the controls that show the Normal picture. It renders the picture into the surface at the
 * shown size, sets the scroll bars' ranges from the surface and the area, and positions the
 * surface by the scroll values. showAtShownSize is the common sequence of status line, render and
 * ranges; ShowNaturalSize first resets the size in NormalPicture. A size that cannot be drawn is
 * reported in a message box and on the status line.
 */
#include "viewer/PictureView.h"

#include "pictures/FailureLog.h"
#include "viewer/ViewerLog.h"

#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "platform/StatusLine.h"
#include "platform/Units.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureSurface.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
const QString kSizeError = QStringLiteral("Error en Tamaño");
}

PictureView::PictureView(const PictureViewControls& controls, NormalPicture& picture, MessageBoxes& messages)
    : m_c(controls), m_picture(picture), m_messages(messages)
{
    for (QScrollBar* bar : {&m_c.hslPicDest, &m_c.vslPicDest}) {
        bar->setMinimum(0);
        // The bars move the surface 100 pixels per step and per page.
        bar->setSingleStep(100);
        bar->setPageStep(100);
    }
}

int PictureView::areaWidth() const
{
    return m_c.picArea.width();
}

QSize PictureView::visibleExtent() const
{
    // For example, scroll positions 200,0 with a 640x480 area give 840x480.
    return QSize(m_c.hslPicDest.value() + areaWidth(), m_c.vslPicDest.value() + areaHeight());
}

int PictureView::areaHeight() const
{
    return m_c.picArea.height();
}

bool PictureView::RenderPictureAtSize(const QImage& picture, float width, float height)
{
    BusyCursor busy;
    // NaN and infinity become -1, which is refused below. The clamp keeps the rounded value inside
    // int, and drawAtSize still refuses sides beyond kMaxSide.
    const double w = std::isfinite(width) ? std::clamp(double(width), -1.0, 2e9) : -1.0;
    const double h = std::isfinite(height) ? std::clamp(double(height), -1.0, 2e9) : -1.0;
    // Emptied first, so a size that cannot be made leaves nothing of the previous picture.
    m_c.picDest.clearPicture();
    // A quick look holds the top-left part of the picture: it fills its share of the shown size.
    QSize covers;
    // For example, natural width 4000, a 1000-wide quick-look picture and shown width 2000 give
    // covers width 500.
    if (m_picture.isQuickLook() && m_picture.naturalWidth() > 0 && m_picture.naturalHeight() > 0)
        covers = QSize(units::roundHalfEven(picture.width() * w / m_picture.naturalWidth()),
                       units::roundHalfEven(picture.height() * h / m_picture.naturalHeight()));
    // A negative side fails without calling drawAtSize, so the surface stays cleared.
    const Status drawn = w < 0 || h < 0
        ? Status(VbError::fromNumber(vberr::kInvalidPropertyValue))
        : m_c.picDest.drawAtSize(picture, units::roundHalfEven(w), units::roundHalfEven(h), covers);
    if (drawn)
        return true;
    failure::told(lcViewer(), "drawing the picture at the asked size", QString(), drawn.error());
    m_messages.MsgBox(kSizeError, msgbox::Buttons::Ok, msgbox::Icon::Information);
    m_c.lblStatus.setText(QStringLiteral("Nimbora -: ") + kSizeError);
    return false;
}

void PictureView::SetPictureScrollRanges(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                                         int32_t areaHeight)
{
    const auto setBar = [](QScrollBar& bar, int32_t picture, int32_t area) {
        // Only a smaller area scrolls; equal sizes do not. For example, picture 1000 and area 640
        // give maximum 360.
        const bool scrolls = area < picture;
        bar.setMaximum(scrolls ? picture - area : 0);
        bar.setEnabled(scrolls);
    };
    setBar(m_c.hslPicDest, pictureWidth, areaWidth);
    setBar(m_c.vslPicDest, pictureHeight, areaHeight);
}

void PictureView::setRangesFromSurface()
{
    SetPictureScrollRanges(m_c.picDest.width(), m_c.picDest.height(), areaWidth(), areaHeight());
}

void PictureView::writeStatusLine()
{
    m_c.lblStatus.setText(m_picture.statusLine());
}

void PictureView::clearSurface()
{
    m_c.picDest.clearPicture();
}

void PictureView::addStatusNote(const QString& note)
{
    m_c.lblStatus.addNote(note);
}

void PictureView::ShowNaturalSize()
{
    m_picture.resetToNaturalSize();
    showAtShownSize();
}

void PictureView::showAtShownSize()
{
    writeStatusLine();
    RenderPictureAtSize(m_picture.picture(), m_picture.shownWidth(), m_picture.shownHeight());
    setRangesFromSurface();
}

void PictureView::scrollTo()
{
    // Negative offsets move the picture's scrolled-off part out to the left and top of the area.
    m_c.picDest.move(-m_c.hslPicDest.value(), -m_c.vslPicDest.value());
}
