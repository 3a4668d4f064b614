#pragma once

#include "browse/ThumbMath.h"

#include <QButtonGroup>
#include <QImage>
#include <QList>
#include <QWidget>

class QScrollBar;
class ThumbCell;

// The panel `picSlide` and its cells `optThumb` (element 0 always exists). Placing a new cell
// touches only that cell and the panel's size, so a folder of n pictures costs n placements.
class ThumbGrid : public QWidget {
    Q_OBJECT
public:
    // `viewport` is picFrame (its inner size is used), `scrollBar` is vsbSlide inside it.
    ThumbGrid(QWidget* viewport, QScrollBar* scrollBar);

    int count() const { return int(m_cells.size()); }
    ThumbCell* cell(int index) const;
    // Back to element 0 alone; the panel moves to (0, 0) at one cell's size, hidden.
    void resetToOne();
    // Element k (created from element 0 when k > 0), filled and shown, then placed; the panel
    // size and the scroll range follow.
    void setCell(int k, const QString& tag, const QImage& picture, const QString& caption);
    // The panel's size and the scroll bar's range, step and enabled state for count() cells.
    void updateExtent();
    // Marks `index` as the chosen cell (the toggle buttons show one at a time).
    void choose(int index);

signals:
    void cellClicked(int index);
    void cellRightPressed(int index, const QPoint& globalPos);
    void cellDoubleClicked(int index);

private:
    ThumbCell* makeCell(int index);

    QWidget* m_viewport;
    QScrollBar* m_scrollBar;
    QList<ThumbCell*> m_cells;
    QButtonGroup m_group;
};
