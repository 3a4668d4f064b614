/*
 * Draws one grid cell as a checkable button and turns right presses and left double-clicks into
 * signals carrying the cell's index. setPicture keeps the given picture together with a copy in
 * the screen's colours. paintEvent draws that copy centred and clipped above the caption, framed
 * as raised or sunken according to the checked or pressed state.
 */
#include "browse/ThumbCell.h"

#include "pictures/ScreenColours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

ThumbCell::ThumbCell(int index, QWidget* parent) : QAbstractButton(parent), m_index(index)
{
    setCheckable(true);
    // Not auto-exclusive: the grid's exclusive button group keeps one cell checked at a time.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
}

void ThumbCell::setPicture(const QImage& picture)
{
    m_picture = picture;
    // A thumbnail is small: converting it here costs far less than drawing it.
    m_drawn = m_screen ? m_screen->forScreen(picture) : picture;
    update();
}

void ThumbCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().button());
    // The caption strip is the font's height plus 4; the picture area is what remains, less
    // 2-pixel margins. Example: a 105-pixel-high cell with a 15-pixel font gets a 20-pixel caption
    // and an 81-pixel-high picture area.
    const int captionHeight = fontMetrics().height() + 4;
    const QRect pictureArea(2, 2, r.width() - 4, r.height() - captionHeight - 4);
    if (!m_drawn.isNull()) {
        p.save();
        p.setClipRect(pictureArea);
        // A picture drawn for a high-density screen covers the same logical place, pixel for pixel.
        const QSize size = m_drawn.deviceIndependentSize().toSize();
        // Centring on the logical size gives a larger picture a negative offset, so the clip trims
        // it evenly on both sides.
        const QPoint at(pictureArea.left() + (pictureArea.width() - size.width()) / 2,
                        pictureArea.top() + (pictureArea.height() - size.height()) / 2);
        p.drawImage(at, m_drawn);
        p.restore();
    }
    p.setPen(palette().buttonText().color());
    p.drawText(QRect(0, r.height() - captionHeight - 1, r.width(), captionHeight), Qt::AlignCenter, text());
    // Raised when up, sunken when it is the chosen one.
    const QColor light = palette().light().color();
    const QColor dark = palette().dark().color();
    // isDown shows the sunken frame while the button is pressed, before it is checked.
    const bool down = isChecked() || isDown();
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (hasFocus()) {
        p.setPen(QPen(palette().windowText().color(), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void ThumbCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The right press takes focus and is accepted without reaching the base class, so it
        // neither presses nor toggles the button.
        setFocus(Qt::MouseFocusReason);
        emit rightPressed(m_index, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void ThumbCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A left double-click is consumed here; every other button keeps the base handling.
        emit doubleClicked(m_index);
        event->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}
