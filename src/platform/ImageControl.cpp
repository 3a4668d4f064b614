#include "platform/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <utility>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        resize(picture.size());
    update();
}

void ImageControl::setStretch(bool on)
{
    m_stretch = on;
    if (!on && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageControl::setAppearance(int appearance)
{
    m_appearance = appearance ? 1 : 0;
    update();
}

QSize ImageControl::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        if (m_stretch)
            p.drawImage(rect(), m_picture);
        else
            p.drawImage(0, 0, m_picture);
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
