#pragma once

#include <QImage>
#include <QSize>

namespace pixelops {

enum class MirrorAxis { Horizontal, Vertical };

// Mirrors a picture left-to-right (Horizontal) or top-to-bottom (Vertical) into a result of the
// same size, column by column. Every result pixel is written, so whatever the result held
// before is covered. Both images Format_RGB32 (or ARGB32).
class Mirror {
public:
    Mirror(QSize size, MirrorAxis axis) : m_size(size), m_axis(axis) {}

    int columnCount() const { return m_size.width(); }
    void column(const QImage& source, QImage& result, int x) const;
    void run(const QImage& source, QImage& result) const;

private:
    QSize m_size;
    MirrorAxis m_axis;
};

// The whole mirror onto a white result of the source's size (tests).
QImage mirrored(const QImage& source, MirrorAxis axis);

}  // namespace pixelops
