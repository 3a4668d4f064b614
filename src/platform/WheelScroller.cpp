#include "platform/WheelScroller.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

WheelScroller::WheelScroller(QScrollBar& horizontal, QScrollBar& vertical, QObject* parent)
    : QObject(parent), m_horizontal(horizontal), m_vertical(vertical)
{
}

void WheelScroller::watch(QWidget& view)
{
    view.installEventFilter(this);
}

void WheelScroller::scroll(const QWheelEvent& event)
{
    const bool across = event.modifiers() & Qt::ShiftModifier;
    // Some platforms turn a Shift+wheel into a horizontal delta themselves.
    const auto turned = [across](QPoint delta) { return across && delta.x() == 0 ? QPoint(delta.y(), 0) : delta; };
    QPoint pixels;
    if (!event.pixelDelta().isNull()) {
        pixels = turned(event.pixelDelta());
    } else {
        // One notch is 120 eighths of a degree.
        const QPoint eighths = turned(event.angleDelta()) * kNotchPixels + m_remainder;
        pixels = QPoint(eighths.x() / 120, eighths.y() / 120);
        m_remainder = eighths - pixels * 120;
    }
    // A wheel turned away from the user (a positive delta) goes back towards the top or left.
    if (pixels.x() != 0)
        m_horizontal.setValue(m_horizontal.value() - pixels.x());
    if (pixels.y() != 0)
        m_vertical.setValue(m_vertical.value() - pixels.y());
}

bool WheelScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    scroll(*static_cast<QWheelEvent*>(event));
    event->accept();
    return true;
}
