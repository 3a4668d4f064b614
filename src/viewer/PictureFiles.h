#pragma once

#include "platform/CommonDialog.h"

class FileDialogs;
class QWidget;

// The Open dialog (cdlOpen) and the Save As dialog (cdlSaveAs) of the Normal picture, set up
// with their titles, filters and preset name. cdlOpen keeps the last chosen name for the next
// opening and for the file properties.
struct PictureFiles {
    PictureFiles(FileDialogs& dialogs, QWidget* owner);

    CommonDialog cdlOpen;
    CommonDialog cdlSaveAs;
};
