/*
 * Turns a laid-out page into one printer job. printablePart cuts the laid-out region from the
 * picture's top-left corner and shrinks it to the number of dots the printer can put into the
 * target rectangle. printPage draws that part at the target, converted to twips. When the layout
 * draws nothing or the picture is empty, it prints the already composed page at the origin
 * instead. Either way it then ends the document.
 */
#include "print/PagePrinting.h"

#include "platform/Printer.h"
#include "platform/Units.h"
#include "print/PageLayout.h"

#include <cmath>

namespace pageprinting {

namespace {
constexpr int kUnknownResolution = 600;  // draft and other negative quality codes
}

QImage printablePart(const QImage& picture, const PageLayout& layout, int dotsPerInch)
{
    // The cut always starts at (0, 0). When sourcePart equals the whole picture, the picture is
    // used as it is and no region is copied.
    QImage part = layout.sourcePart == picture.size() ? picture : picture.copy(QRect(QPoint(0, 0), layout.sourcePart));
    const double dotsPerPixel = double(dotsPerInch) / units::kPixelsPerInch;
    // The cap is the target size in printer dots, rounded up and at least 1, so a tiny target
    // never asks for an empty image. For example, a 400-pixel-wide target at 600 dpi allows
    // ceil(400 × 600 / kPixelsPerInch) columns.
    const QSize most(std::max(1, int(std::ceil(layout.target.width() * dotsPerPixel))),
                     std::max(1, int(std::ceil(layout.target.height() * dotsPerPixel))));
    // The part is only ever shrunk, never enlarged. Each side is limited on its own, so the aspect
    // ratio can change when only one side is too big.
    if (part.width() > most.width() || part.height() > most.height())
        part = part.scaled(part.size().boundedTo(most), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return part;
}

Status printPage(Printer& printer, const QImage& picture, const PageLayout& layout, const QImage& composed)
{
    Status drawn;
    if (layout.drawn && !picture.isNull()) {
        const int dpi = printer.PrintQuality() > 0 ? printer.PrintQuality() : kUnknownResolution;
        const QRect& t = layout.target;
        drawn = printer.PaintPictureSized(printablePart(picture, layout, dpi), units::pixelsToTwips(t.x()),
                                          units::pixelsToTwips(t.y()), units::pixelsToTwips(t.width()),
                                          units::pixelsToTwips(t.height()));
    } else {
        drawn = printer.PaintPicture(composed, 0, 0);
    }
    // EndDoc runs even when drawing failed, so the job is always closed. A drawing failure is
    // reported in preference to an EndDoc failure.
    Status sent = printer.EndDoc();
    if (!drawn)
        return drawn;
    return sent;
}

}  // namespace pageprinting
