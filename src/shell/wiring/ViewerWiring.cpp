#include "shell/wiring/ViewerWiring.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>

namespace wiring {

ViewerPanel& installViewer(const ViewerControls& c, ViewerServices services, ShellPort& shell, PictureViews& views,
                           PicturePool& pool, ProgramSettings& settings, QWidget& owner,
                           PictureWalk::FolderNames folderNames)
{
    const ViewerWindow window{{c.picArea, c.picDest, c.hslPicDest, c.vslPicDest, c.statusLine},
                              pool,
                              &views,
                              c.Textpropi,
                              c.mnuPaste,
                              settings,
                              shell,
                              &owner};
    auto* v = new ViewerPanel(window, services, &owner);

    // A menu entry and its tool button share one operation.
    const auto both = [v](QAction& entry, QPushButton* button, auto operation) {
        QObject::connect(&entry, &QAction::triggered, v, operation);
        if (button)
            QObject::connect(button, &QPushButton::clicked, v, operation);
    };
    both(c.mnuOpen, &c.cmdOpen, [v] { v->openClose.Open(); });
    both(c.mnuClose, nullptr, [v] { v->openClose.Close(); });
    both(c.mnuZoomIn, &c.cmdZoomIn, [v] { v->zoom.ZoomIn(); });
    both(c.mnuZoomOut, &c.cmdZoomOut, [v] { v->zoom.ZoomOut(); });
    both(c.mnuShrinkToFit, &c.cmdShrinkToFit, [v] { v->zoom.Fit(); });
    both(c.mnurestore, &c.cmdRestore, [v] { v->zoom.NaturalSize(); });
    // Given on a walk's quick look, these act on the whole picture of that file once it is shown.
    both(c.mnuSaveAs, &c.cmdSave, [v] { v->picture.whenWhole(v, [v] { v->transfer.SaveAs(); }); });
    both(c.mnuCopy, nullptr, [v] { v->picture.whenWhole(v, [v] { v->transfer.Copy(); }); });
    both(c.mnuCut, nullptr, [v] { v->picture.whenWhole(v, [v] { v->transfer.Cut(); }); });
    // A pasted picture replaces the one being loaded too.
    both(c.mnuPaste, nullptr, [v] {
        v->openClose.cancelLoad();
        v->transfer.Paste();
    });
    both(c.mnupropi, nullptr, [v] { v->properties.Show(); });
    QObject::connect(&c.hslZoomFactor, &QScrollBar::valueChanged, v, [v](int value) { v->zoom.setZoomPower(value); });

    // The walking keys are picture commands: on in the Normal view, off where the other views'
    // lists and grids want the same keys.
    v->walk.setFolderNames(std::move(folderNames));
    // So is the wheel's zoom.
    const auto follow = [v](bool on) {
        v->keys.setEnabled(on);
        v->wheel.setZoomEnabled(on);
    };
    follow(c.mnuZoomIn.isEnabled());
    QObject::connect(&c.mnuZoomIn, &QAction::enabledChanged, v, follow);
    return *v;
}

}  // namespace wiring
