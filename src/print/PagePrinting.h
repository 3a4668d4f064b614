#pragma once

#include "pictures/VbError.h"

#include <QImage>

class Printer;
struct PageLayout;

namespace pageprinting {

// Sends one page as one job. The picture is drawn again from `picture` (the holder, at its own
// size) into the layout's rectangle in physical units, so the paper shows what the preview shows
// at 100% but with the picture's own detail, up to the printer's resolution. A page with nothing
// to draw on it prints the composed page itself.
Status printPage(Printer& printer, const QImage& picture, const PageLayout& layout, const QImage& composed);

// The part of `picture` the layout draws, reduced when it holds more pixels than the printer can
// put into the target rectangle at `dotsPerInch`.
QImage printablePart(const QImage& picture, const PageLayout& layout, int dotsPerInch);

}  // namespace pageprinting
