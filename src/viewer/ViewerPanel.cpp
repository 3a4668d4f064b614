/*
 * Builds the Normal view's parts in their declaration order, and each constructor receives
 * references to parts built before it. A new member must therefore be declared after everything it
 * takes. The constructor body then ties the surface's releases to the pool, the scroll bars to the
 * view, and each shown picture to the walk.
 */
#include "viewer/ViewerPanel.h"

#include "pictures/PicturePool.h"

#include <QScrollBar>

ViewerPanel::ViewerPanel(const ViewerWindow& w, const ViewerServices& s, QObject* parent)
    : QObject(parent), picture(w.pool, w.views, w.view.picDest), view(w.view, picture, s.messages),
      files(s.dialogs, w.owner),
      openClose(picture, view, files.cdlOpen, w.Textpropi, w.shell, s.messages, w.pool, w.views),
      zoom(picture, view, w.view.picDest, w.settings),
      transfer(picture, view, files.cdlSaveAs, s.clipboard, w.mnuPaste, s.messages),
      properties(files.cdlOpen, w.Textpropi, s.shell, s.messages, w.owner), walk(picture, openClose, view),
      keys(*w.owner, walk), wheel(w.view.picArea, w.view.picDest, w.view.hslPicDest, w.view.vslPicDest, zoom),
      turns(picture, openClose, w.pool, s.messages), trash(picture, openClose, walk, s.trash, s.messages)
{
    // The surface lets go of big pictures off this thread.
    w.view.picDest.setReleaser([&pool = w.pool](QImage picture) { pool.release(std::move(picture)); });
    // valueChanged comes with every change: arrows, clicks, dragging, and a new maximum's clamp.
    for (QScrollBar* bar : {&w.view.hslPicDest, &w.view.vslPicDest})
        connect(bar, &QScrollBar::valueChanged, this, [this] { view.scrollTo(); });
    // As each picture is shown, its neighbours in the folder are read ahead.
    connect(&openClose, &OpenCloseCommands::shown, this, [this](const QString& path) { walk.readAheadAround(path); });
}
