/*
 * Wraps QListWidget with index-based calls that answer empty, false or nothing for rows outside
 * the list. Item clicks and double clicks are passed on as the parameterless Click and DblClick
 * signals.
 */
#include "platform/VbListBox.h"

VbListBox::VbListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

QString VbListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool VbListBox::setList(int index, const QString& text)
{
    if (index == count()) {
        addItem(text);
        return true;
    }
    if (QListWidgetItem* it = item(index)) {
        it->setText(text);
        return true;
    }
    return false;
}

void VbListBox::AddItem(const QString& text)
{
    addItem(text);
}

void VbListBox::RemoveItem(int index)
{
    // takeItem gives null for a bad index, and deleting null does nothing, so removing a row that
    // does not exist is ignored.
    delete takeItem(index);
}

bool VbListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void VbListBox::setSelected(int index, bool on)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(on);
}

void VbListBox::setListIndex(int index)
{
    setCurrentRow(index);
}

int VbListBox::TopIndex() const
{
    // The item under viewport point (1, 1) is the first visible row. An empty list, or a blank
    // area there, gives 0.
    const QListWidgetItem* it = itemAt(QPoint(1, 1));
    return it ? row(it) : 0;
}

void VbListBox::setTopIndex(int index)
{
    // Scrolls so that this row is the first one shown. A missing row leaves the view as it is.
    if (QListWidgetItem* it = item(index))
        scrollToItem(it, QAbstractItemView::PositionAtTop);
}
