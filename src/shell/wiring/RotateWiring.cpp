#include "shell/frmViewer.h"

void frmViewer::installRotate()
{
}
