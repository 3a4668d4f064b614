#pragma once

#include "contracts/MainState.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

// Where the picture lands on a page of screen pixels, from the margins and the three layout
// switches. Pure arithmetic, so the preview and the printer place it alike.
struct PageLayout {
    QSize page;          // PageWidth x PageHeight
    QRect target;        // x, y, f x g: where the picture is drawn
    QSize sourcePart;    // sw x sh: the picture's top-left part that is drawn
    QSize enlarged;      // tw x th when a small picture is enlarged first (full page), else empty
    bool drawn = false;  // false when there is nothing to draw (no picture, no room)

    // `picture` is the picture's own size w x h.
    static PageLayout compute(const PrintSettings& settings, QSize page, QSize picture);
};

namespace pagelayout {
// rounded ((outer - inner) / 2): where an inner length lies centred in an outer one.
int32_t CenterOffset(double inner, double outer);
}  // namespace pagelayout

// The composed page: white, PageWidth x PageHeight, the picture drawn as the layout says, a small
// picture in full-page layout enlarged first.
QImage composePage(const QImage& picture, const PageLayout& layout);
