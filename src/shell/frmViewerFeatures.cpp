#include "shell/frmViewer.h"

// Each feature builds its panels inside the views and connects its commands. A feature receives
// the controls and the few services it uses, never the window itself.
void frmViewer::installFeatures()
{
    installViewer();
    installBrowse();
    installExplorer();
    installSlideshow();
    installRotate();
    installPrint();
    installMedia();
    installLauncher();  // before the browser, which connects the "Sob&re" entries the launcher builds
    installBrowser();
}
