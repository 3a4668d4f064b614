/*
 * Keeps the file-editing menu entries in step with the current view and connects them to the
 * viewer's turn and trash commands. Modes holds guarded pointers to every control it reads. A
 * refresh lambda, run on mode changes, picture changes, undo changes and grid clicks or clears,
 * enables the lossless turns, move-to-trash and undo entries. Trashing and restoring act on the
 * shown file in normal mode or on the chosen cell in thumbnail mode, and a rewritten file has its
 * shared cache entry replaced in the background.
 */
#include "shell/wiring/FileEditWiring.h"

#include "browse/FramethumbPanel.h"
#include "browse/ThumbCache.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbRenderer.h"
#include "pictures/PicturePool.h"
#include "viewer/ViewerPanel.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QPointer>

#include <algorithm>

namespace wiring {

namespace {

// What the entries look at. The window's parts go one by one when it closes, and a signal of one
// may come after another has gone: every part is watched.
struct Modes {
    QPointer<const QAction> mnuZoomIn;
    QPointer<const QAction> View1;
    QPointer<const QFrame> Framethumb;
    QPointer<ViewerPanel> viewer;
    QPointer<FramethumbPanel> thumbs;
    QList<QPointer<QAction>> turns;
    QPointer<QAction> mnuPapelera;
    QPointer<QAction> mnuDeshacer;

    // True only while every watched control still exists. Each handler that reads Modes checks
    // this first and does nothing once any part is gone.
    bool whole() const
    {
        return mnuZoomIn && View1 && Framethumb && viewer && thumbs && mnuPapelera && mnuDeshacer
            && std::all_of(turns.begin(), turns.end(), [](const QPointer<QAction>& turn) { return bool(turn); });
    }
    // Normal mode is read from whether mnuZoomIn is enabled, and thumbnail mode from View1 being
    // enabled with the thumbnail frame visible.
    bool normal() const { return mnuZoomIn->isEnabled(); }
    bool mini() const { return View1->isEnabled() && !Framethumb->isHidden(); }
    bool fileShown() const { return viewer->picture.hasPicture() && !viewer->picture.file().isEmpty(); }
    // The chosen cell's file; empty when no cell with a picture is chosen.
    QString chosenThumb() const
    {
        const auto path = thumbs->selectedPicturePath();
        // A path ending in "/" counts as no choice. For example, "/pics/a.jpg" is returned
        // unchanged, while "/pics/sub/" gives an empty string.
        return path && !path->endsWith(QLatin1Char('/')) ? *path : QString();
    }
};

}  // namespace

void installFileEdit(const FileEditControls& c, ViewerPanel& viewer, FramethumbPanel& thumbs, PicturePool& pool,
                     QObject& owner)
{
    // The order must match `operations` below: index 0 pairs mnuGiraIzq with TurnLeft, and so on
    // up to mnuVolteaV with MirrorVertical.
    QAction* turns[] = {&c.mnuGiraIzq, &c.mnuGiraDer, &c.mnuGira180, &c.mnuVolteaH, &c.mnuVolteaV};
    // Shared so that every connected lambda reads the same Modes, and it lives as long as the last
    // of those connections.
    auto modes = std::make_shared<Modes>(Modes{&c.mnuZoomIn,
                                               &c.View1,
                                               &c.Framethumb,
                                               &viewer,
                                               &thumbs,
                                               {turns[0], turns[1], turns[2], turns[3], turns[4]},
                                               &c.mnuPapelera,
                                               &c.mnuDeshacer});
    const lossless::Operation operations[] = {lossless::Operation::TurnLeft, lossless::Operation::TurnRight,
                                              lossless::Operation::TurnHalf, lossless::Operation::MirrorHorizontal,
                                              lossless::Operation::MirrorVertical};
    const auto refresh = [modes] {
        if (!modes->whole())
            return;
        // The turn entries need normal mode and a shown picture that has a file name.
        const bool normalFile = modes->normal() && modes->fileShown();
        for (const QPointer<QAction>& turn : modes->turns)
            turn->setEnabled(normalFile);
        const bool mini = modes->mini();
        // Trash is enabled for a shown file in normal mode, or in thumbnail mode when a cell with
        // a picture is chosen. Undo is enabled whenever the trash can undo and either mode is on.
        modes->mnuPapelera->setEnabled(normalFile || (mini && !modes->chosenThumb().isEmpty()));
        modes->mnuDeshacer->setEnabled(modes->viewer->trash.canUndo() && (modes->normal() || mini));
    };
    for (int i = 0; i < 5; ++i)
        QObject::connect(turns[i], &QAction::triggered, &owner,
                         [&viewer, operation = operations[i]] { viewer.turns.Turn(operation); });

    QObject::connect(&c.mnuPapelera, &QAction::triggered, &owner, [modes] {
        if (!modes->whole())
            return;
        if (modes->normal()) {
            modes->viewer->trash.TrashShown();
        } else if (modes->mini()) {
            const QString path = modes->chosenThumb();
            // The grid is rebuilt only when the file was actually moved, so a failed move leaves
            // the cell in place.
            if (!path.isEmpty() && modes->viewer->trash.TrashFile(path))
                modes->thumbs->rebuild();  // the cell goes
        }
    });
    QObject::connect(&c.mnuDeshacer, &QAction::triggered, &owner, [&viewer] { viewer.trash.Undo(); });
    QObject::connect(&viewer.trash, &TrashCommands::restored, &owner, [modes](const QString& path) {
        if (!modes->whole())
            return;
        if (modes->normal())
            modes->viewer->openClose.OpenPath(path);
        else if (modes->mini() && QFileInfo(path).absolutePath() == modes->thumbs->listedFolder())
            modes->thumbs->rebuild();
    });

    // A rewritten file's entries are stale for every program that reads the shared cache.
    QObject::connect(&viewer.turns, &TurnCommands::rewritten, &owner, [&pool, &owner](const QString& path) {
        // Runs in the background: it drops the old cache entry, then renders the thumbnail again
        // on white at the standard size into the cache. The completion ignores the result.
        pool.run(
            &owner, PicturePool::Background,
            [path, &pool] {
                const ThumbCache cache;
                cache.drop(path);
                return bool(renderCachedThumbnail(path, Qt::white, &cache, thumbmath::kThumbSize, &pool.budget()));
            },
            [](bool) {});
    });

    for (const QAction* mode : {&c.mnuZoomIn, &c.View1})
        QObject::connect(mode, &QAction::enabledChanged, &owner, refresh);
    QObject::connect(&viewer.picture, &NormalPicture::changed, &owner, refresh);
    QObject::connect(&viewer.trash, &TrashCommands::undoChanged, &owner, refresh);
    QObject::connect(thumbs.picSlide, &ThumbGrid::cellClicked, &owner, refresh);
    QObject::connect(thumbs.picSlide, &ThumbGrid::cleared, &owner, refresh);
    // Runs once at install, so the entries match the state before any signal arrives.
    refresh();
}

}  // namespace wiring
