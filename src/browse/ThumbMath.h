#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <utility>

class QFontMetrics;

// The figures of the thumbnail grid: progress, the drawn rectangle, captions and the layout.
namespace thumbmath {

constexpr int kCellWidth = 111;
constexpr int kCellHeight = 117;
constexpr QSize kThumbSize(140, 105);

// Progress of file i (0-based) of count, (i + 1) / count * 100 in single precision, halves to even.
int progressPercent(int index, int count);

// Where a picture of `source` size is drawn on a `dest` surface: never enlarged, scaled by its
// own orientation (so a near-square picture may overflow the height), centred, cut equally.
QRect drawnRect(QSize source, QSize dest = kThumbSize);

// The file name cut at the right, with "...", to fit cellWidth - 15 pixels in `metrics`.
QString shortenCaption(const QString& name, const QFontMetrics& metrics, int cellWidth = kCellWidth);

// Whole numbers with the locale's thousands separator ("#,##0").
QString groupThousands(qint64 value);

struct Grid {
    int columns = 1;
    QSize panel;        // size of the panel holding `count` cells
    int scrollMax = 0;  // 0 when disabled
    bool scrollEnabled = false;
};

// The grid of `count` cells in a viewport of `viewportInner` size with a scroll bar of
// `scrollBarWidth` inside it.
Grid layoutGrid(int count, QSize viewportInner, int scrollBarWidth, QSize cell = QSize(kCellWidth, kCellHeight));

// Top-left corner of cell n.
QPoint cellPlace(int n, int columns, QSize cell = QSize(kCellWidth, kCellHeight));

// The cells whose pictures are kept, [first, last] of `count`: the rows in a view of
// `viewHeight` whose top is `scrollTop` pixels down the panel, and a view's height of rows above
// and below it, so one scroll step finds its pictures ready. Empty (first > last) when count is 0.
std::pair<int, int> nearCells(int scrollTop, int viewHeight, int columns, int count, int cellHeight = kCellHeight);

}  // namespace thumbmath
