#include "platform/ImageControl.h"

#include "platform/SunkenEdge.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <utility>

namespace {
constexpr int kBorder = 2;  // the sunken edge of a picture box's single border
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        resize(sizeHint());
    update();
}

void ImageControl::setStretch(bool on)
{
    m_stretch = on;
    if (!on && !m_picture.isNull())
        resize(sizeHint());
    update();
}

void ImageControl::setAppearance(int appearance)
{
    m_appearance = appearance ? 1 : 0;
    update();
}

void ImageControl::setBorderStyle(int style)
{
    m_borderStyle = style ? 1 : 0;
    if (!m_stretch && !m_picture.isNull())
        resize(sizeHint());
    update();
}

QSize ImageControl::sizeHint() const
{
    const int inset = m_borderStyle ? kBorder : 0;
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size() + QSize(2 * inset, 2 * inset);
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A border frames the picture rather than covering its outer pixels.
    const int inset = m_borderStyle ? kBorder : 0;
    const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
    if (!m_picture.isNull()) {
        if (m_stretch)
            p.drawImage(inside, m_picture);
        else
            p.drawImage(inside.topLeft(), m_picture);
    }
    if (m_borderStyle) {
        drawSunkenEdge(p, rect());
        return;
    }
    // A flat control has no border: it must not paint over the picture's outer pixels.
    if (m_appearance != 1)
        return;
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = 1;
    option.frameShape = QFrame::Panel;
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &option, &p, this);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_secondClick = false;
    QWidget::mousePressEvent(event);
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // The release that ends this second press belongs to the DblClick, not to a new Click.
    m_secondClick = true;
    emit DblClick();
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool second = std::exchange(m_secondClick, false);
    if (!second && rect().contains(event->position().toPoint()))
        emit Click();
}
