/*
 * Builds every feature into the window's views by calling each wiring function with the controls,
 * services and shared state it needs. The order of the calls matters: the viewer comes first
 * because later features take *viewer or viewer->picture, the browse feature returns the thumbnail
 * panel that file editing and drops use, and the launcher's about entries go to the browser. The
 * panels that are returned are kept in fields so the window can call them later.
 */
#include "shell/frmViewer.h"

#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "browse/FramethumbPanel.h"
#include "pictures/FailureLog.h"
#include "pictures/PictureViews.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/StatusLine.h"
#include "shell/PictureDrop.h"
#include "shell/ShellLog.h"
#include "shell/wiring/BrowseWiring.h"
#include "shell/wiring/BrowserWiring.h"
#include "shell/wiring/ExplorerWiring.h"
#include "shell/wiring/FileEditWiring.h"
#include "shell/wiring/LauncherWiring.h"
#include "shell/wiring/MediaWiring.h"
#include "shell/wiring/PrintWiring.h"
#include "shell/wiring/RotateWiring.h"
#include "shell/wiring/SlideshowWiring.h"
#include "shell/wiring/ViewerWiring.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Each feature builds its panels inside the views and connects its commands. A feature receives
// the controls and the few services it uses, never the window itself.
void frmViewer::installFeatures()
{
    // Installed first because file editing, the drop target and printing all use this panel. The
    // folder-listing callback reads explorerPanel, which is only set further down, so it must not
    // run during this call.
    viewer = &wiring::installViewer(
        {*picArea,    *picDest,        *hslPicDest,     *vslPicDest, *statusLine, *Textpropi,
         *mnuOpen,    *cmdOpen,        *mnuClose,       *mnuZoomIn,  *cmdZoomIn,  *mnuZoomOut,
         *cmdZoomOut, *mnuShrinkToFit, *cmdShrinkToFit, *mnurestore, *cmdRestore, *mnuSaveAs,
         *cmdSave,    *mnuCopy,        *mnuCut,         *mnuPaste,   *mnupropi,   *hslZoomFactor},
        {services.messages, services.dialogs, services.clipboard, services.shell, services.trash}, *this,
        services.views, m_pool, m_settings, *this, [this](const QString& folder) {
            // In the explorer's order, with its pattern and hidden setting.
            return FileListBox::namesIn(folder, explorerPanel->File1->Pattern(), explorerPanel->File1->Hidden());
        });
    // m_state.stopThumbs is passed by reference, so the mode switches that set it reach this
    // panel's thumbnail loads.
    FramethumbPanel& thumbs = wiring::installBrowse(
        {*Framethumb, *sbrMain, *Command12, *View1, *mnuparar, *mnuvis},
        {m_pool, services.messages, services.settings, services.quitting, services.views}, m_state.stopThumbs, *this);
    // The panel builds this label itself, after registerModeItems has already run in the
    // constructor, so it is registered here; otherwise the Mini column's "S" would never reach it.
    registerModeItem(thumbs.lblDimensions);
    wiring::installFileEdit({*mnuGiraIzq, *mnuGiraDer, *mnuGira180, *mnuVolteaH, *mnuVolteaV, *mnuPapelera,
                             *mnuDeshacer, *mnuZoomIn, *View1, *Framethumb},
                            *viewer, thumbs, m_pool, *this);
    // Parented to the window by its constructor, so Qt deletes it with the window.
    new PictureDrop(*this,
                    {[this](const QString& file) { viewer->openClose.OpenPath(file); },
                     [this] { return !Framethumb->isHidden(); },
                     [&thumbs](const QString& folder) {
                         // Drive1's signals are held until the lambda ends, so the drive change
                         // alone does not move the view; only the Dir1 call below opens the
                         // folder.
                         const QSignalBlocker quiet(thumbs.Drive1);
                         // Both steps go through failure::stepOver with the shell log, and the
                         // folder step runs even when choosing the drive did not succeed.
                         failure::stepOver(lcShell(), thumbs.Drive1->setDrive(DriveListBox::volumeOf(folder)),
                                           "choosing the dropped folder's drive");
                         failure::stepOver(lcShell(), thumbs.Dir1->setPath(folder), "opening the dropped folder");
                     }});
    explorerPanel =
        &wiring::installExplorer(*Frameexplora, m_pool, services.views, services.messages, *this, *statusLine);
    wiring::installSlideshow({*Frameshow, *Timer1, *mnuinishow}, {services.messages, services.settings, m_pool}, *this);
    wiring::installRotate(*mnugvert, {services.messages, services.dialogs, services.quitting, m_pool, services.views},
                          *this);
    // Kept so the window can reach the print commands later; it needs viewer->picture, so it must
    // come after installViewer.
    printCommands =
        &wiring::installPrint({*mnuPrint, *cmdPrint, *mnuPageSetup, *statusLine},
                              {services.printer, services.dialogs, services.messages, services.views.gate()},
                              m_settings.print, viewer->picture, *this);
    wiring::installMedia({Command4, Command11, Command14, Command10, Commandc, mnuSonidosWAV}, services.dialogs, *this);
    // The entries returned here are handed to installBrowser below, so the launcher must be
    // installed before the browser.
    const wiring::AboutWebEntries about =
        wiring::installLauncher({*mnueditores, *mnuGraficos, *mnuSonido, *mnuchat, *mnuSis, *mnuayuda, *Command16},
                                {services.messages, services.programs}, *this);
    wiring::installBrowser(
        {*WebBrowser1, *Text1, *StatusBar1, *Command5, *atras, *adelante, *parar, *actualizar, *Command19, *Command13,
         *Command1, *Command3, *Command2, *Command6, *mniimagenesforma, *mnuCargar},
        {services.messages, services.dialogs, services.programs, services.settings}, *this, about, *this);
}
