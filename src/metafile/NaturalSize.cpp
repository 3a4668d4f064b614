/*
 * Turns a parsed metafile header into the picture's pixel size at 96 dpi and, for WMF, the logical
 * rectangle the picture shows. EMF uses its frame, placeable WMF its bounding box and units per
 * inch, and headerless WMF the extent WmfExtentScanner finds in the records. Any non-positive
 * result becomes an empty size.
 */
#include "metafile/NaturalSize.h"

#include "metafile/WmfExtentScanner.h"

#include <cmath>
#include <cstdlib>

namespace metafile {

namespace {
// Rounds to the nearest, a half to the even neighbour; out-of-range values give 0.
int roundEven(double v)
{
    if (!std::isfinite(v) || v < 0 || v > 1e9)
        return 0;
    // Under the default rounding mode, nearbyint gives 2 for 2.5 and 4 for 3.5.
    return int(std::nearbyint(v));
}
}  // namespace

NaturalSize::Result NaturalSize::of(const MetafileHeader& h, ByteView data)
{
    Result r;
    switch (h.kind) {
    case Kind::Emf: {
        // The frame is inclusive, in 0.01 mm; never the bounds, which are reference-device pixels.
        const double w = std::abs(double(h.frame.right()) - h.frame.left()) + 1;
        const double hh = std::abs(double(h.frame.bottom()) - h.frame.top()) + 1;
        // A frame from 0 to 2539 spans 2540 hundredths of a millimetre, one inch, so 2540 * 96 /
        // 2540 gives 96 pixels.
        r.pixels = QSize(roundEven(w * 96.0 / 2540.0), roundEven(hh * 96.0 / 2540.0));
        break;
    }
    case Kind::PlaceableWmf: {
        if (h.unitsPerInch == 0)
            break;
        const double w = std::abs(double(h.bbox.right()) - h.bbox.left());
        const double hh = std::abs(double(h.bbox.bottom()) - h.bbox.top());
        // A box 1440 units wide at 1440 units per inch gives 96 pixels.
        r.pixels = QSize(roundEven(w * 96.0 / h.unitsPerInch), roundEven(hh * 96.0 / h.unitsPerInch));
        r.wmfWindow = QRectF(h.bbox.left(), h.bbox.top(), double(h.bbox.right()) - h.bbox.left(),
                             double(h.bbox.bottom()) - h.bbox.top());
        break;
    }
    case Kind::Wmf: {
        const QRectF extent = WmfExtentScanner::logicalExtent(data, h.firstRecord);
        if (extent.isNull())
            break;
        double w = std::abs(extent.width());
        double hh = std::abs(extent.height());
        // The height keeps the proportion, so an extent of 2048 by 1000 becomes 1024 by 500.
        if (w > kHeaderlessMaxWidth) {
            hh = hh * kHeaderlessMaxWidth / w;
            w = kHeaderlessMaxWidth;
        }
        r.pixels = QSize(roundEven(w), roundEven(hh));
        r.wmfWindow = extent;
        break;
    }
    case Kind::None: break;
    }
    if (r.pixels.width() <= 0 || r.pixels.height() <= 0)
        r.pixels = QSize();
    return r;
}

}  // namespace metafile
