#pragma once

#include "platform/FileListBox.h"

// The explorer's file list: moving the current row with the keyboard counts as a click, so
// walking through a folder with the arrow keys previews each file.
class ExplorerFileList : public FileListBox {
    Q_OBJECT
public:
    using FileListBox::FileListBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
