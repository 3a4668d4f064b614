#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QWidget>

// The picture surface of the Normal view. It holds the picture it was last given and the size
// it shows it at, and keeps that bitmap virtual: a paint maps only the visible pixels to the
// picture, so a deep zoom costs no memory. Image() makes the real bitmap for the commands that
// need one (Save As, Copy, Cut).
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    // Larger shown sides are refused: far beyond any screen, and the widget's own limit is near.
    static constexpr int kMaxSide = 1000000;
    // The real bitmap is refused beyond this many bytes (32-bit pixels).
    static constexpr qint64 kMaxImageBytes = qint64(1) << 30;

    explicit PictureSurface(QWidget* parent = nullptr);

    // The picture as given (not stretched); null when the surface is empty.
    QImage Picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // Takes the picture at its natural size.
    Status setPicture(const QImage& picture);
    // An empty picture; the size stays as it was.
    void clearPicture();
    // Shows the picture stretched to width x height (nearest neighbour). On failure nothing changes.
    Status drawAtSize(const QImage& picture, int width, int height);

    // What the surface shows as a real bitmap of its size (white where there is no picture).
    Result<QImage> Image() const;
    // The pixels of one region of the surface, in surface coordinates, clipped to the surface.
    QImage renderRegion(const QRect& region) const;

    void Move(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static bool sizeAllowed(int width, int height);

    QImage m_picture;  // as given
    QImage m_pixels;   // the same on the white background, 32-bit, so painting reads scanlines
};
