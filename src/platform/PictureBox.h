#pragma once

#include "platform/Colors.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// A picture box: holds a Picture, draws into an Image of its inside size and shows that Image.
// Every box measures in pixels. Drawing always persists (AutoRedraw is kept as a property because
// callers set it, and Image always holds the drawing), so "AutoRedraw on, draw, Picture = Image"
// gives a bitmap of the box's size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Picture: the held picture, drawn at the top-left under any drawing. Setting it clears the
    // drawing; with AutoSize the box takes the picture's natural size.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // Image: what the box shows now (background, picture and drawing), ScaleWidth x ScaleHeight.
    QImage Image() const { return m_image; }
    // The drawing context: the pixels drawing goes to (GetPixel/SetPixel/HalftoneStretch take it).
    // Call Refresh() after writing to it directly.
    QImage& hDC() { return m_image; }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }

    // 0 none, 1 fixed single (a 2-pixel sunken frame: Width = ScaleWidth + 4).
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    VbColor BackColor() const { return m_backColor; }
    void setBackColor(VbColor color);  // also clears the drawing, as the classic box does
    VbColor ForeColor() const { return m_foreColor; }
    void setForeColor(VbColor color) { m_foreColor = color; }

    int ScaleWidth() const { return m_image.width(); }
    int ScaleHeight() const { return m_image.height(); }
    // Outside size, border included (same as width()/height()).
    int Width() const { return width(); }
    int Height() const { return height(); }
    // Sets the outside size; the inside follows.
    void Move(int left, int top, int width, int height);
    void Move(int left, int top);

    // Draws the picture stretched or shrunk into (x, y, w, h), nearest neighbour, no smoothing.
    // w or h <= 0 means the picture's own size.
    void PaintPicture(const QImage& picture, int x, int y, int w = -1, int h = -1);
    // The same with a source rectangle of the picture.
    void PaintPicture(const QImage& picture, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH);

    // Clears the drawing (background and picture stay), CurrentX/CurrentY back to 0.
    void Cls();
    void Refresh() { update(); }

    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    // Draws text at CurrentX/CurrentY in ForeColor and the box's font, then moves to the next line.
    void Print(const QString& text);

    // A line, or with box set a rectangle outline, or with fill a filled rectangle, in color
    // (kInvalidColor = ForeColor).
    void Line(int x1, int y1, int x2, int y2, VbColor color = kInvalidColor, bool box = false, bool fill = false);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int frame() const { return m_borderStyle ? 2 : 0; }
    void rebuildImage(bool keepDrawing);

    QImage m_picture;
    QImage m_image;
    bool m_autoSize = false;
    bool m_autoRedraw = false;
    int m_borderStyle = 0;
    VbColor m_backColor = colors::kLightGrey;
    VbColor m_foreColor = colors::kBlack;
    double m_currentX = 0;
    double m_currentY = 0;
};
