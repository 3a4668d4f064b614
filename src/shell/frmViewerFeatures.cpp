#include "shell/frmViewer.h"

#include "platform/StatusLine.h"
#include "shell/wiring/PrintWiring.h"
#include "shell/wiring/ViewerWiring.h"

#include <QFrame>

// Each feature builds its panels inside the views and connects its commands. A feature receives
// the controls and the few services it uses, never the window itself.
void frmViewer::installFeatures()
{
    viewer = &wiring::installViewer(
        {*picArea, *picDest, *hslPicDest, *vslPicDest, *statusLine, *imgSize, *Textpropi, *mnuOpen, *cmdOpen,
         *mnuClose, *mnuZoomIn, *cmdZoomIn, *mnuZoomOut, *cmdZoomOut, *mnuShrinkToFit, *cmdShrinkToFit,
         *mnurestore, *cmdRestore, *mnuSaveAs, *cmdSave, *mnuCopy, *mnuCut, *mnuPaste, *mnupropi, *hslZoomFactor},
        {services.messages, services.dialogs, services.clipboard, services.shell}, *this, state_, settings_, *this);
    installBrowse();
    installExplorer();
    installSlideshow();
    installRotate();
    printCommands = &wiring::installPrint({*mnuPrint, *cmdPrint, *mnuPageSetup, *statusLine},
                                          {services.printer, services.dialogs, services.messages}, settings_.print,
                                          viewer->picture, *this);
    installMedia();
    installLauncher();  // before the browser, which connects the "Sob&re" entries the launcher builds
    installBrowser();
}
