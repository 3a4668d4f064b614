#include "shell/frmViewer.h"

void frmViewer::installMedia()
{
}
