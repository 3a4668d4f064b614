/*
 * Mirror writes each source pixel of one column to its mirrored place: for Horizontal into column
 * w-1-x of the same row, for Vertical into row h-1-y of the same column. Each column checks its
 * bounds against the stored size and both images, and skips anything out of range. run and
 * mirrored drive every column through the shared helpers.
 */
#include "rotate/Mirror.h"

#include "rotate/ColumnOperation.h"

namespace pixelops {

void Mirror::column(const QImage& source, QImage& result, int x) const
{
    const int w = m_size.width();
    // Rows are limited to the lowest of the three heights.
    const int h = std::min({m_size.height(), source.height(), result.height()});
    // Horizontal writes to w-1-x, so a result narrower than the stored width is refused. Example:
    // with w 4, column 0 lands in column 3.
    if (x < 0 || x >= w || x >= source.width() || x >= result.width() || w > result.width())
        return;
    const uchar* sbits = source.constBits();
    const qsizetype sbpl = source.bytesPerLine();
    uchar* dbits = result.bits();
    const qsizetype dbpl = result.bytesPerLine();
    if (!sbits || !dbits)
        return;
    if (m_axis == MirrorAxis::Horizontal) {
        const int dx = w - 1 - x;
        for (int y = 0; y < h; ++y)
            reinterpret_cast<QRgb*>(dbits + y * dbpl)[dx] = reinterpret_cast<const QRgb*>(sbits + y * sbpl)[x];
    } else {
        // Example: with a height of 3, row 0 goes to row 2 and row 2 goes to row 0.
        const int last = m_size.height() - 1;
        for (int y = 0; y < h; ++y) {
            const int dy = last - y;
            // dy comes from the stored height, which can exceed the result's height.
            if (dy < 0 || dy >= result.height())
                continue;
            reinterpret_cast<QRgb*>(dbits + dy * dbpl)[x] = reinterpret_cast<const QRgb*>(sbits + y * sbpl)[x];
        }
    }
}

void Mirror::run(const QImage& source, QImage& result) const
{
    runAllColumns(*this, source, result);
}

QImage mirrored(const QImage& source, MirrorAxis axis)
{
    return onWhite(source, [axis](QSize size) { return Mirror(size, axis); });
}

}  // namespace pixelops
