#include "shell/frmViewer.h"

#include "browse/FramethumbPanel.h"
#include "platform/PanelStatusBar.h"
#include "viewer/frmView.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

void frmViewer::installBrowse()
{
    framethumb = new FramethumbPanel(
        FramethumbControls{Framethumb, sbrMain, Command12, View1, mnuparar, mnuvis, state_.stopThumbs, services.quitting},
        services.messages, services.settings, this);
    registerModeItem(framethumb->lblDimensions);

    // The full-screen view of the selected thumbnail, from the menu and from a double click.
    auto viewThumbFullScreen = [this] {
        if (const auto path = framethumb->selectedPicturePath())
            ViewThumbFullScreen(*path, services.messages, this);
    };
    connect(View1, &QAction::triggered, this, viewThumbFullScreen);
    connect(framethumb, &FramethumbPanel::fullScreenRequested, this, viewThumbFullScreen);
}
