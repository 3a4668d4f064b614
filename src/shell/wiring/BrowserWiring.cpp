#include "shell/frmViewer.h"

void frmViewer::installBrowser()
{
}
