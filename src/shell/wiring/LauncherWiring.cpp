#include "shell/frmViewer.h"

void frmViewer::installLauncher()
{
}
