#pragma once

class FramethumbPanel;
class PicturePool;
class QAction;
class QFrame;
class QObject;
class ViewerPanel;

namespace wiring {

// The entries that change a picture's file: the five lossless turns of a JPEG, Supr to the
// trash and its undo.
struct FileEditControls {
    QAction& mnuGiraIzq;
    QAction& mnuGiraDer;
    QAction& mnuGira180;
    QAction& mnuVolteaH;
    QAction& mnuVolteaV;
    QAction& mnuPapelera;
    QAction& mnuDeshacer;
    // What tells the mode: zoom is on exactly where the Normal view's picture commands are, the
    // full-screen entry where the thumbnail grid's are.
    const QAction& mnuZoomIn;
    const QAction& View1;
    const QFrame& Framethumb;
};

// Connects the entries to the Normal view's picture and the thumbnail grid. Like the mode
// table's picture commands they are on only where a picture of a file is shown: the turns in the
// Normal view, Supr there and on a thumbnail chosen in the grid, Deshacer in both while a step
// can be undone; never for a pasted picture. A rewritten file's shared thumbnail entries are
// dropped and made again on the pool.
void installFileEdit(const FileEditControls& controls, ViewerPanel& viewer, FramethumbPanel& thumbs, PicturePool& pool,
                     QObject& owner);

}  // namespace wiring
