#pragma once

#include "browse/ThumbMath.h"

#include <QButtonGroup>
#include <QImage>
#include <QList>
#include <QWidget>

class ScreenColours;

class QScrollBar;
class ThumbCell;

// The panel `picSlide` and its cells `optThumb` (element 0 always exists). Placing a new cell
// touches only that cell and the panel's size, so a folder of n pictures costs n placements.
// Only the cells near the view hold their pictures (thumbmath::nearCells); the others drop
// theirs and ask for them again when they come near.
class ThumbGrid : public QWidget {
    Q_OBJECT
public:
    // `viewport` is picFrame (its inner size is used), `scrollBar` is vsbSlide inside it.
    ThumbGrid(QWidget* viewport, QScrollBar* scrollBar);
    // The screen's colours the cells draw their (sRGB) pictures in; none: as they are.
    void setScreen(const ScreenColours* screen);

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
    // The picture of a cell that asked for it again; ignored when the cell is no longer near.
    void restorePicture(int index, const QImage& picture);
    bool isNear(int index) const { return index >= m_near.first && index <= m_near.second; }

signals:
    void cellClicked(int index);
    void cellRightPressed(int index, const QPoint& globalPos);
    void cellDoubleClicked(int index);
    // A cell near the view lacks its picture (it was dropped).
    void pictureWanted(int index, const QString& tag);
    // The cells near the view are now first ... last.
    void nearChanged(int first, int last);
    // The cells were removed: pictures asked for before belong to no cell now.
    void cleared();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    ThumbCell* makeCell(int index);
    std::pair<int, int> nearNow() const;
    // Drops the pictures of cells no longer near and asks for those that came near.
    void refreshNear();

    QWidget* m_viewport;
    QScrollBar* m_scrollBar;
    const ScreenColours* m_screen = nullptr;
    QList<ThumbCell*> m_cells;
    QButtonGroup m_group;
    int m_columns = 1;
    std::pair<int, int> m_near{0, -1};
};
