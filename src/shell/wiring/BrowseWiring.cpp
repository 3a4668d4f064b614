#include "shell/frmViewer.h"

void frmViewer::installBrowse()
{
}
