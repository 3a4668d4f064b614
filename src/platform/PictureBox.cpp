/*
 * A widget that keeps a held picture and a separate drawing surface of its inside size, shown
 * inside an optional 2-pixel sunken frame. rebuildImage is where the surface is remade: from
 * background and picture when the drawing resets, or with the old drawing copied at the top-left
 * when only the size or frame changes. Drawing calls paint into m_image and schedule a repaint;
 * paintEvent only copies it to the screen.
 */
#include "platform/PictureBox.h"

#include "platform/SunkenEdge.h"

#include <QFontMetrics>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    rebuildImage(false);
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The resize comes first so rebuildImage sizes the surface for the new outside size.
    if (m_autoSize && !picture.isNull())
        resize(picture.width() + 2 * frame(), picture.height() + 2 * frame());
    rebuildImage(false);
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.width() + 2 * frame(), m_picture.height() + 2 * frame());
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style ? 1 : 0;
    // The frame width changes the inside size, so the drawing is kept and copied into the new
    // surface.
    rebuildImage(true);
}

void PictureBox::setBackColor(VbColor color)
{
    m_backColor = color;
    rebuildImage(false);
}

void PictureBox::Move(int left, int top, int width, int height)
{
    // Negative sizes clamp to 0; an inside of zero leaves a null surface, on which drawing calls
    // do nothing.
    setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void PictureBox::Move(int left, int top)
{
    move(left, top);
}

void PictureBox::rebuildImage(bool keepDrawing)
{
    const QSize inside(std::max(0, width() - 2 * frame()), std::max(0, height() - 2 * frame()));
    // An opaque picture that fills the box exactly is its own drawing: sharing it (copied only
    // when drawn on) spares a second copy of a big picture.
    if (!keepDrawing && m_picture.size() == inside && m_picture.format() == QImage::Format_RGB32) {
        m_image = m_picture;
        update();
        return;
    }
    // Clearing into the surface we already own spares a fresh allocation and its first touch,
    // which for a big picture costs far more than the fill.
    if (!keepDrawing && m_image.size() == inside && m_image.format() == QImage::Format_RGB32 && m_image.isDetached()) {
        m_image.fill(toQRgb(m_backColor));
        if (!m_picture.isNull()) {
            QPainter p(&m_image);
            p.drawImage(0, 0, m_picture);
        }
        update();
        return;
    }
    QImage fresh(inside, QImage::Format_RGB32);
    fresh.fill(toQRgb(m_backColor));
    if (!fresh.isNull()) {
        QPainter p(&fresh);
        // Kept drawing is copied at the top-left: a smaller surface crops it, a larger one shows
        // background beyond it.
        if (keepDrawing && !m_image.isNull())
            p.drawImage(0, 0, m_image);
        else if (!m_picture.isNull())
            p.drawImage(0, 0, m_picture);
    }
    m_image = fresh;
    update();
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    const QSize inside(std::max(0, width() - 2 * frame()), std::max(0, height() - 2 * frame()));
    // Only a change of inside size rebuilds, so the surface and its drawing are otherwise left
    // untouched.
    if (inside != m_image.size())
        rebuildImage(true);
}

void PictureBox::Cls()
{
    m_currentX = m_currentY = 0;
    rebuildImage(false);
}

void PictureBox::PaintPicture(const QImage& picture, int x, int y, int w, int h)
{
    if (picture.isNull())
        return;
    PaintPicture(picture, x, y, w, h, 0, 0, picture.width(), picture.height());
}

void PictureBox::PaintPicture(const QImage& picture, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH)
{
    if (picture.isNull() || m_image.isNull())
        return;
    if (w <= 0)
        w = srcW;
    if (h <= 0)
        h = srcH;
    const QRect source = QRect(srcX, srcY, srcW, srcH).intersected(picture.rect());
    if (source.isEmpty() || w <= 0 || h <= 0)
        return;
    QPainter p(&m_image);
    // Off means nearest-neighbour scaling, so enlarged pixels stay hard-edged.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(x, y, w, h), picture, QRect(srcX, srcY, srcW, srcH));
    update();
}

int PictureBox::TextWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

int PictureBox::TextHeight(const QString& text) const
{
    // Each newline adds a line: "a\nb" is two font heights, and "" is one.
    const int lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return QFontMetrics(font()).height() * lines;
}

void PictureBox::Print(const QString& text)
{
    if (!m_image.isNull()) {
        QPainter p(&m_image);
        p.setFont(font());
        p.setPen(toQColor(m_foreColor));
        const QFontMetrics fm(font());
        // The baseline sits ascent below CurrentY, so the text's top is at CurrentY.
        p.drawText(QPointF(m_currentX, m_currentY + fm.ascent()), text);
        update();
    }
    m_currentX = 0;
    m_currentY += TextHeight(text);
}

void PictureBox::Line(int x1, int y1, int x2, int y2, VbColor color, bool box, bool fill)
{
    if (m_image.isNull())
        return;
    const QColor c = toQColor(color == kInvalidColor ? m_foreColor : color);
    QPainter p(&m_image);
    const QRect r = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    if (fill)
        p.fillRect(r, c);
    else if (box) {
        p.setPen(c);
        // A stroked QRect comes out one pixel wider and taller, so shrinking by one keeps
        // (0,0)-(9,9) exactly 10 by 10.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    }
    update();
}

QSize PictureBox::sizeHint() const
{
    if (!m_picture.isNull())
        return m_picture.size() + QSize(2 * frame(), 2 * frame());
    return QSize(100, 100);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_backColor));
    p.drawImage(frame(), frame(), m_image);
    if (m_borderStyle)
        drawSunkenEdge(p, rect());
}
