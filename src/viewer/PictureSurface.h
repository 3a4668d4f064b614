#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QWidget>

#include <functional>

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
    // Shows the picture stretched to width x height (nearest neighbour), or, for the top-left part
    // of a picture, stretched to `covers` from the top-left corner with white beyond. On failure
    // nothing changes.
    Status drawAtSize(const QImage& picture, int width, int height, QSize covers = QSize());

    // What the surface shows, kept apart from it: a command that asks something first (Save As)
    // makes its bitmap afterwards from what was shown when it was given.
    struct Shot {
        QImage pixels;  // on white, 32-bit; null for an empty surface
        QSize size;
        QSize covers;  // what the pixels fill, from the top-left corner; invalid: all of it
        // The real bitmap of the shown size (white where there is no picture).
        Result<QImage> image() const;
        // The pixels of one region, in surface coordinates, clipped to the surface.
        QImage region(const QRect& region) const;
    };
    Shot shot() const { return Shot{m_pixels, size(), m_covers}; }

    // What the surface shows as a real bitmap of its size (white where there is no picture).
    Result<QImage> Image() const { return shot().image(); }
    // The pixels of one region of the surface, in surface coordinates, clipped to the surface.
    QImage renderRegion(const QRect& region) const { return shot().region(region); }
    // Pictures the surface lets go of go to `release` (a worker frees them); without one they are
    // freed here.
    void setReleaser(std::function<void(QImage)> release) { m_release = std::move(release); }

    void Move(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static bool sizeAllowed(int width, int height);
    void replace(QImage picture, QImage pixels);

    QImage m_picture;  // as given
    QImage m_pixels;   // the same on the white background, 32-bit, so painting reads scanlines
    std::function<void(QImage)> m_release;
    QSize m_covers;
};
