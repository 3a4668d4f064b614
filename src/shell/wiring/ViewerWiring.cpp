#include "shell/frmViewer.h"

void frmViewer::installViewer()
{
}
