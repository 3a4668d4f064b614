/*
 * Lays out the panel's cells in columns inside the viewport and keeps the scroll bar's range in
 * step with their count. Cell 0 is made once and never deleted; setCell grows the list on demand,
 * and resetToOne deletes every other cell. Each move of the panel recomputes which cells are near
 * the view. Cells that leave it drop their pictures, and near cells without one emit
 * pictureWanted, which restorePicture answers.
 */
#include "browse/ThumbGrid.h"

#include "browse/ThumbCell.h"

#include <QFrame>
#include <QScrollBar>

ThumbGrid::ThumbGrid(QWidget* viewport, QScrollBar* scrollBar)
    : QWidget(viewport), m_viewport(viewport), m_scrollBar(scrollBar)
{
    setObjectName(QStringLiteral("picSlide"));
    setAutoFillBackground(true);
    m_group.setExclusive(true);
    m_cells.append(makeCell(0));
    m_cells.first()->setObjectName(QStringLiteral("optThumb"));
    // Cell 0 stays hidden until setCell fills it.
    m_cells.first()->hide();
    resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
}

void ThumbGrid::setScreen(const ScreenColours* screen)
{
    m_screen = screen;
    for (ThumbCell* c : m_cells)
        c->setScreen(screen);
}

ThumbCell* ThumbGrid::makeCell(int index)
{
    auto* c = new ThumbCell(index, this);
    c->setScreen(m_screen);
    c->resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
    if (!m_cells.isEmpty())
        c->setFont(m_cells.first()->font());
    m_group.addButton(c, index);
    // The lambda captures the index because clicked does not carry it.
    connect(c, &QAbstractButton::clicked, this, [this, index] { emit cellClicked(index); });
    connect(c, &ThumbCell::rightPressed, this, &ThumbGrid::cellRightPressed);
    connect(c, &ThumbCell::doubleClicked, this, &ThumbGrid::cellDoubleClicked);
    return c;
}

ThumbCell* ThumbGrid::cell(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells[index] : nullptr;
}

void ThumbGrid::resetToOne()
{
    move(0, 0);
    resize(m_cells.first()->size());
    hide();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(m_cells.first()->font());
    while (m_cells.size() > 1) {
        ThumbCell* last = m_cells.takeLast();
        // Each cell leaves the group before it is deleted, so the group never holds a dangling
        // button.
        m_group.removeButton(last);
        delete last;
    }
    // {0, -1} is an empty range, so isNear is false for every cell until the next setCell or move.
    m_near = {0, -1};
    emit cleared();
}

void ThumbGrid::setCell(int k, const QString& tag, const QImage& picture, const QString& caption)
{
    // Missing cells up to k are made hidden: setting k = 5 on a grid of one cell also makes cells
    // 1 to 4, which stay hidden until they are set.
    while (m_cells.size() <= k) {
        auto* c = makeCell(int(m_cells.size()));
        c->hide();
        m_cells.append(c);
    }
    ThumbCell* c = m_cells[k];
    c->setTag(tag);
    c->setCaption(caption);
    const auto grid = thumbmath::layoutGrid(count(), m_viewport->contentsRect().size(), m_scrollBar->width());
    m_columns = grid.columns;
    // The near range is updated here without refreshNear, so nothing is dropped or asked for; a
    // cell placed far from the view simply gets no picture.
    m_near = nearNow();
    // A cell far from the view is made without its picture, so a big folder holds a few screens.
    c->setPicture(isNear(k) ? picture : QImage());
    c->move(thumbmath::cellPlace(k, grid.columns));
    c->show();
    updateExtent();
}

void ThumbGrid::updateExtent()
{
    const QSize inner = m_viewport->contentsRect().size();
    const auto grid = thumbmath::layoutGrid(count(), inner, m_scrollBar->width());
    resize(grid.panel);
    m_scrollBar->setMaximum(grid.scrollMax);
    m_scrollBar->setEnabled(grid.scrollEnabled);
    if (grid.scrollEnabled) {
        m_scrollBar->setSingleStep(thumbmath::kCellHeight);
        m_scrollBar->setPageStep(inner.height());
    }
}

std::pair<int, int> ThumbGrid::nearNow() const
{
    return thumbmath::nearCells(-y(), m_viewport->contentsRect().height(), m_columns, count());
}

void ThumbGrid::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    refreshNear();
}

void ThumbGrid::refreshNear()
{
    const auto before = m_near;
    m_near = nearNow();
    if (m_near == before)
        return;
    // Only the old range is scanned for drops, so the cost follows the size of the view, not of
    // the folder.
    for (int i = qMax(0, before.first); i <= before.second && i < count(); ++i)
        if (!isNear(i))
            m_cells[i]->setPicture(QImage());
    emit nearChanged(m_near.first, m_near.second);
    // Hidden cells, not yet set, ask for nothing.
    for (int i = m_near.first; i <= m_near.second; ++i) {
        const ThumbCell* c = m_cells[i];
        if (c->Picture().isNull() && !c->isHidden())
            emit pictureWanted(i, c->Tag());
    }
}

void ThumbGrid::restorePicture(int index, const QImage& picture)
{
    // A picture that arrives after its cell moved away, or after it already got one, is dropped.
    if (isNear(index) && index < count() && m_cells[index]->Picture().isNull())
        m_cells[index]->setPicture(picture);
}

void ThumbGrid::choose(int index)
{
    // An index out of range does nothing.
    if (ThumbCell* c = cell(index))
        c->setChecked(true);
}
