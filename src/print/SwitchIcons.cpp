/*
 * Draws the preview's small icons in code. Each layout icon is a white page outline on a
 * transparent 16 × 16 image, with a blue block marking where that layout puts the picture. The
 * zoom icon is a magnifier.
 */
#include "print/SwitchIcons.h"

#include <QPainter>

namespace switchicons {

namespace {
QImage blankPage()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(2, 0, 11, 15);
    return icon;
}

QImage pageWith(const QRect& picture)
{
    QImage icon = blankPage();
    QPainter p(&icon);
    // The block is painted over the page body, inside the outline drawn by blankPage.
    p.fillRect(picture, QColor(40, 90, 200));
    return icon;
}
}  // namespace

QImage fullPage()
{
    return pageWith(QRect(4, 2, 8, 12));
}
QImage proportional()
{
    return pageWith(QRect(4, 2, 8, 5));
}
QImage centred()
{
    return pageWith(QRect(6, 6, 4, 4));
}

QImage zoom()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // Half-pixel coordinates with the 2-pixel antialiased pen keep the ring and the handle within
    // the 16 × 16 image.
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    return icon;
}

}  // namespace switchicons
