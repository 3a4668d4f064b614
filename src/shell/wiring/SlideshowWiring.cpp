/*
 * Builds the slideshow panel over its frame and timer, names it, and connects the start entry to
 * the panel's start. It returns the panel, which is parented to the frame.
 */
#include "shell/wiring/SlideshowWiring.h"

#include "slideshow/SlideshowPanel.h"

#include <QAction>
#include <QFrame>

SlideshowPanel& wiring::installSlideshow(const SlideshowControls& controls, SlideshowServices services, QWidget& owner)
{
    auto* panel = new SlideshowPanel(controls.Frameshow, controls.Timer1, services.pool, services.messages,
                                     services.settings, &owner);
    panel->setObjectName(QStringLiteral("slideshowPanel"));
    QObject::connect(&controls.mnuinishow, &QAction::triggered, panel, &SlideshowPanel::startShow);
    return *panel;
}
