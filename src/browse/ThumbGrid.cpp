#include "browse/ThumbGrid.h"

#include "browse/ThumbCell.h"

#include <QFrame>
#include <QScrollBar>

ThumbGrid::ThumbGrid(QWidget* viewport, QScrollBar* scrollBar)
    : QWidget(viewport), viewport_(viewport), scrollBar_(scrollBar)
{
    setObjectName(QStringLiteral("picSlide"));
    setAutoFillBackground(true);
    group_.setExclusive(true);
    cells_.append(makeCell(0));
    cells_.first()->setObjectName(QStringLiteral("optThumb"));
    cells_.first()->hide();
    resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
}

ThumbCell* ThumbGrid::makeCell(int index)
{
    auto* c = new ThumbCell(index, this);
    c->resize(thumbmath::kCellWidth, thumbmath::kCellHeight);
    if (!cells_.isEmpty())
        c->setFont(cells_.first()->font());
    group_.addButton(c, index);
    connect(c, &QAbstractButton::clicked, this, [this, index] { emit cellClicked(index); });
    connect(c, &ThumbCell::rightPressed, this, &ThumbGrid::cellRightPressed);
    connect(c, &ThumbCell::doubleClicked, this, &ThumbGrid::cellDoubleClicked);
    return c;
}

ThumbCell* ThumbGrid::cell(int index) const
{
    return index >= 0 && index < cells_.size() ? cells_[index] : nullptr;
}

void ThumbGrid::resetToOne()
{
    move(0, 0);
    resize(cells_.first()->size());
    hide();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(cells_.first()->font());
    while (cells_.size() > 1) {
        ThumbCell* last = cells_.takeLast();
        group_.removeButton(last);
        delete last;
    }
}

void ThumbGrid::setCell(int k, const QString& tag, const QImage& picture, const QString& caption)
{
    while (cells_.size() <= k) {
        auto* c = makeCell(int(cells_.size()));
        c->hide();
        cells_.append(c);
    }
    ThumbCell* c = cells_[k];
    c->setTag(tag);
    c->setPicture(picture);
    c->setCaption(caption);
    const auto grid = thumbmath::layoutGrid(count(), viewport_->contentsRect().size(), scrollBar_->width());
    c->move(thumbmath::cellPlace(k, grid.columns));
    c->show();
    updateExtent();
}

void ThumbGrid::updateExtent()
{
    const QSize inner = viewport_->contentsRect().size();
    const auto grid = thumbmath::layoutGrid(count(), inner, scrollBar_->width());
    resize(grid.panel);
    scrollBar_->setMaximum(grid.scrollMax);
    scrollBar_->setEnabled(grid.scrollEnabled);
    if (grid.scrollEnabled) {
        scrollBar_->setSingleStep(thumbmath::kCellHeight);
        scrollBar_->setPageStep(inner.height());
    }
}

void ThumbGrid::choose(int index)
{
    if (ThumbCell* c = cell(index))
        c->setChecked(true);
}
