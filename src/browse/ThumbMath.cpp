/*
 * Pure arithmetic for the thumbnail grid, from the cell sizes in the header. It covers progress
 * figures, where a picture lands on its surface, caption cutting, number grouping, the layout, and
 * which cells keep their pictures.
 */
#include "browse/ThumbMath.h"

#include "platform/Units.h"

#include <QFontMetrics>
#include <QLocale>
#include <cmath>

namespace thumbmath {

int progressPercent(int index, int count)
{
    if (count <= 0)
        return 0;
    // For example, file 0 of 3 gives 33.33…, which rounds to 33.
    const float percent = float(index + 1) / float(count) * 100.0f;
    return units::roundHalfEven(percent);
}

QRect drawnRect(QSize source, QSize dest)
{
    const int ws = source.width();
    const int hs = source.height();
    const int wd = dest.width();
    const int hd = dest.height();
    if (ws <= 0 || hs <= 0)
        return QRect();
    double r = 1.0;
    // A picture is scaled only when it does not fit inside dest less a 2-pixel margin. The ratio
    // follows the longer side, not the side that overflows. For example, 200 x 190 on 140 x 105
    // gives r = 138/200, so w = 138 and h = 131, and y = floor(-26/2) = -13.
    if (!(wd - 2 >= ws && hd - 2 >= hs))
        r = ws > hs ? double(wd - 2) / ws : double(hd - 2) / hs;
    const int w = units::roundHalfEven(ws * r);
    const int h = units::roundHalfEven(hs * r);
    const int x = int(std::floor((wd - w) / 2.0));
    const int y = int(std::floor((hd - h) / 2.0));
    return QRect(x, y, w, h);
}

QString shortenCaption(const QString& name, const QFontMetrics& metrics, int cellWidth)
{
    // Room for "..." is taken off only when the whole name is too wide, and the dots are added
    // only then.
    const int full = cellWidth - 15;
    int avail = full;
    QString s = name;
    if (metrics.horizontalAdvance(s) > avail)
        avail -= metrics.horizontalAdvance(QStringLiteral("..."));
    while (!s.isEmpty() && metrics.horizontalAdvance(s) > avail)
        s.chop(1);
    if (avail < full)
        s += QStringLiteral("...");
    return s;
}

QString groupThousands(qint64 value)
{
    QLocale locale;
    // Resetting the options makes sure the group separator is shown.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

Grid layoutGrid(int count, QSize viewportInner, int scrollBarWidth, QSize cell)
{
    Grid g;
    // The scroll bar's width is always taken off, and there is at least one column. For example,
    // 350 - 17 = 333 gives 3 columns of 111.
    g.columns = qMax(1, (viewportInner.width() - scrollBarWidth) / cell.width());
    // This rounds up, so 7 cells in 3 columns make 3 rows.
    const int rows = count / g.columns + (count % g.columns ? 1 : 0);
    g.panel = QSize(g.columns * cell.width(), rows * cell.height());
    const int max = g.panel.height() - viewportInner.height();
    // Scrolling counts as enabled even when the panel exactly fills the height, with a maximum of
    // 0.
    g.scrollEnabled = max >= 0;
    g.scrollMax = qMax(0, max);
    return g;
}

QPoint cellPlace(int n, int columns, QSize cell)
{
    return QPoint((n % columns) * cell.width(), (n / columns) * cell.height());
}

std::pair<int, int> nearCells(int scrollTop, int viewHeight, int columns, int count, int cellHeight)
{
    // For example, scrollTop 500, viewHeight 400 and 3 columns give top 100 and bottom 1300. So
    // first = 0 and last = (1300/117 + 1) * 3 - 1 = 35, capped at count - 1; count 0 gives last
    // -1.
    const int top = qMax(0, scrollTop - viewHeight);
    const int bottom = qMax(0, scrollTop + 2 * viewHeight);
    const int first = top / cellHeight * columns;
    const int last = qMin(count - 1, (bottom / cellHeight + 1) * columns - 1);
    return {first, last};
}

}  // namespace thumbmath
