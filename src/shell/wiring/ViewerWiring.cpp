#include "shell/frmViewer.h"

#include "platform/StatusLine.h"
#include "viewer/ViewerPanel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

void frmViewer::installViewer()
{
    const ViewerWindow window{{*picArea, *picDest, *hslPicDest, *vslPicDest, *statusLine},
                              *imgSize, *Textpropi, *mnuPaste, state_, settings_, *this, this};
    viewer = new ViewerPanel(window, {services.messages, services.dialogs, services.clipboard, services.shell},
                             this);
    ViewerPanel* v = viewer;

    // A menu entry and its tool button share one operation.
    const auto both = [this](QAction* entry, QPushButton* button, auto operation) {
        connect(entry, &QAction::triggered, this, operation);
        if (button)
            connect(button, &QPushButton::clicked, this, operation);
    };
    both(mnuOpen, cmdOpen, [v] { v->openClose.Open(); });
    both(mnuClose, nullptr, [v] { v->openClose.Close(); });
    both(mnuZoomIn, cmdZoomIn, [v] { v->zoom.ZoomIn(); });
    both(mnuZoomOut, cmdZoomOut, [v] { v->zoom.ZoomOut(); });
    both(mnuShrinkToFit, cmdShrinkToFit, [v] { v->zoom.Fit(); });
    both(mnurestore, cmdRestore, [v] { v->zoom.NaturalSize(); });
    both(mnuSaveAs, cmdSave, [v] { v->transfer.SaveAs(); });
    both(mnuCopy, nullptr, [v] { v->transfer.Copy(); });
    both(mnuCut, nullptr, [v] { v->transfer.Cut(); });
    both(mnuPaste, nullptr, [v] { v->transfer.Paste(); });
    both(mnupropi, nullptr, [v] { v->properties.Show(); });
    connect(hslZoomFactor, &QScrollBar::valueChanged, this, [v](int value) { v->zoom.setZoomPower(value); });
}
