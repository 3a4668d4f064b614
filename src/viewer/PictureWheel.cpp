/*
 * Routes wheel events over the picture area and its surface: without Ctrl they scroll, with Ctrl
 * they add up into whole notches of 120, and each notch becomes one zoom step. Each zoom step then
 * sets both scroll bars so that the picture point under the pointer stays there.
 */
#include "viewer/PictureWheel.h"

#include "platform/Units.h"
#include "viewer/PictureSurface.h"
#include "viewer/ZoomCommands.h"

#include <QScrollBar>
#include <QWheelEvent>

PictureWheel::PictureWheel(QWidget& picArea, PictureSurface& picDest, QScrollBar& horizontal, QScrollBar& vertical,
                           ZoomCommands& zoom, QObject* parent)
    : QObject(parent), m_picArea(picArea), m_picDest(picDest), m_horizontal(horizontal), m_vertical(vertical),
      m_zoom(zoom), m_scroller(horizontal, vertical)
{
    // The surface sees the wheel first wherever it covers the area.
    picArea.installEventFilter(this);
    picDest.installEventFilter(this);
}

bool PictureWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto& wheel = *static_cast<QWheelEvent*>(event);
    event->accept();
    // Every wheel event ends here, whether scrolled, zoomed or ignored, so none reaches the
    // widgets beneath.
    if (!(wheel.modifiers() & Qt::ControlModifier)) {
        m_scroller.scroll(wheel);
        return true;
    }
    if (!m_zoomEnabled)
        return true;
    const QPointF pointer = static_cast<QWidget*>(watched)->mapTo(&m_picArea, wheel.position());
    // Small high-resolution deltas add up: three deltas of 40 make one step, and 250 makes two
    // steps with 10 left over for the next event.
    m_zoomEighths += wheel.angleDelta().y();
    for (; m_zoomEighths >= 120; m_zoomEighths -= 120)
        zoomAt(+1, pointer);
    for (; m_zoomEighths <= -120; m_zoomEighths += 120)
        zoomAt(-1, pointer);
    return true;
}

void PictureWheel::setZoomEnabled(bool on)
{
    m_zoomEnabled = on;
    // The leftover part of a notch is dropped, so an earlier turn cannot finish a step after the
    // switch.
    m_zoomEighths = 0;
}

void PictureWheel::zoomAt(int direction, QPointF pointer)
{
    const QSizeF before = m_picDest.size();
    // Where the pointer lies on the picture, as a share of its width and height.
    const QPointF onPicture = pointer - QPointF(m_picDest.pos());
    m_zoom.Zoom(direction);
    const QSizeF after = m_picDest.size();
    // Without a size before and after, there is no ratio to scale by, so the bars stay where they
    // are.
    if (before.isEmpty() || after.isEmpty())
        return;
    // The bars clamp to their new ranges, and the surface follows them.
    m_horizontal.setValue(units::roundHalfEven(onPicture.x() * after.width() / before.width() - pointer.x()));
    m_vertical.setValue(units::roundHalfEven(onPicture.y() * after.height() / before.height() - pointer.y()));
}
