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
    m_cells.first()->hide();
    resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
}

ThumbCell* ThumbGrid::makeCell(int index)
{
    auto* c = new ThumbCell(index, this);
    c->resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
    if (!m_cells.isEmpty())
        c->setFont(m_cells.first()->font());
    m_group.addButton(c, index);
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
        m_group.removeButton(last);
        delete last;
    }
}

void ThumbGrid::setCell(int k, const QString& tag, const QImage& picture, const QString& caption)
{
    while (m_cells.size() <= k) {
        auto* c = makeCell(int(m_cells.size()));
        c->hide();
        m_cells.append(c);
    }
    ThumbCell* c = m_cells[k];
    c->setTag(tag);
    c->setPicture(picture);
    c->setCaption(caption);
    const auto grid = thumbmath::layoutGrid(count(), m_viewport->contentsRect().size(), m_scrollBar->width());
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

void ThumbGrid::choose(int index)
{
    if (ThumbCell* c = cell(index))
        c->setChecked(true);
}
