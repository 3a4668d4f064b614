#include "shell/frmViewer.h"

void frmViewer::installPrint()
{
}
