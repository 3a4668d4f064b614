#include "shell/frmViewer.h"

#include "media/MediaCommands.h"

#include <QPushButton>

void frmViewer::installMedia()
{
    new MediaCommands({Command4, Command11, Command14, Command10, Commandc, mnuSonidosWAV}, services.dialogs, this);
}
