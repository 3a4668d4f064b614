/*
 * Creates the thumbnail panel on the Framethumb frame, giving it the status bar, the stop button,
 * the view menu entries and the shared stopThumbs flag. Both View1 and the panel's own full-screen
 * request open the selected picture full screen through one lambda.
 */
#include "shell/wiring/BrowseWiring.h"

#include "browse/FramethumbPanel.h"
#include "platform/PanelStatusBar.h"
#include "viewer/frmView.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>

FramethumbPanel& wiring::installBrowse(const BrowseControls& controls, BrowseServices services, bool& stopThumbs,
                                       QWidget& owner)
{
    auto* framethumb = new FramethumbPanel(FramethumbControls{&controls.Framethumb, &controls.sbrMain,
                                                              &controls.Command12, &controls.View1, &controls.mnuparar,
                                                              &controls.mnuvis, stopThumbs, services.quitting},
                                           services.pool, services.messages, services.settings, &owner);
    framethumb->setObjectName(QStringLiteral("framethumb"));

    // The captures bind to the objects that the services' references point at, not to the by-value
    // struct, so they stay valid after this function returns.
    auto viewThumbFullScreen = [framethumb, &pool = services.pool, &views = services.views,
                                &messages = services.messages, &owner] {
        // When no picture is selected, the optional is empty and nothing opens.
        if (const auto path = framethumb->selectedPicturePath())
            ViewThumbFullScreen(*path, pool, &views, messages, &owner);
    };
    QObject::connect(&controls.View1, &QAction::triggered, &owner, viewThumbFullScreen);
    QObject::connect(framethumb, &FramethumbPanel::fullScreenRequested, &owner, viewThumbFullScreen);
    return *framethumb;
}
