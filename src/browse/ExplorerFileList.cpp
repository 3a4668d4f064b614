/*
 * Emits Click when a key press moves the current row onto an actual row.
 */
#include "browse/ExplorerFileList.h"

#include <QKeyEvent>

void ExplorerFileList::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    FileListBox::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        emit Click();
}
