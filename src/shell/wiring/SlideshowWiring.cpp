#include "shell/frmViewer.h"

#include "slideshow/SlideshowPanel.h"

#include <QAction>
#include <QFrame>

void frmViewer::installSlideshow()
{
    slideshowPanel = new SlideshowPanel(*Frameshow, *Timer1, services.messages, services.settings, this);
    connect(mnuinishow, &QAction::triggered, slideshowPanel, &SlideshowPanel::startShow);
}
