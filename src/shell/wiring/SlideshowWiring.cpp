#include "shell/frmViewer.h"

void frmViewer::installSlideshow()
{
}
