/*
 * Recognises the three metafile layouts from their leading bytes and reads the header fields
 * needed before playing: where records start, the frame, the reference device and object counts.
 * read starts from sniffBytes and downgrades to None any kind whose header fails its checks.
 */
#include "metafile/MetafileHeader.h"

#include <QPointF>
#include <cmath>

namespace metafile {

namespace {
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"

bool isWmfHeaderAt(ByteView d, int64_t o)
{
    const uint16_t type = d.u16(o);
    const uint16_t headerWords = d.u16(o + 2);
    const uint16_t version = d.u16(o + 4);
    // A WMF header is type 1 or 2, nine 16-bit words long, and version 0x0100 or 0x0300.
    return d.has(o, 18) && (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}
}  // namespace

Kind sniffBytes(ByteView head)
{
    // The placeable key is tested first, since a placeable file carries an ordinary WMF header at
    // offset 22.
    if (head.u32(0) == kPlaceableKey && head.has(0, 22))
        return Kind::PlaceableWmf;
    if (head.u32(0) == 1 && head.u32(40) == kEmfSignature)
        return Kind::Emf;
    if (isWmfHeaderAt(head, 0))
        return Kind::Wmf;
    return Kind::None;
}

MetafileHeader MetafileHeader::read(ByteView d)
{
    MetafileHeader h;
    h.kind = sniffBytes(d);
    switch (h.kind) {
    case Kind::Emf: {
        const uint32_t size = d.u32(4);
        // A header record shorter than 88 bytes, not a multiple of 4, or longer than the data
        // makes the file unusable.
        if (size < 88 || size % 4 != 0 || !d.has(0, size)) {
            h.kind = Kind::None;
            break;
        }
        h.frame = QRect(QPoint(d.i32(24), d.i32(28)), QPoint(d.i32(32), d.i32(36)));
        h.handles = d.u16(56);
        h.devicePixels = QSizeF(d.i32(72), d.i32(76));
        h.deviceMm = QSizeF(d.i32(80), d.i32(84));
        // Whole millimetres even where micrometres follow: LibreOffice sizes its viewport from
        // them when it writes, so they are what its drawing records agree with.
        h.firstRecord = 0;
        break;
    }
    case Kind::PlaceableWmf:
        h.bbox = QRect(QPoint(d.i16(6), d.i16(8)), QPoint(d.i16(10), d.i16(12)));
        h.unitsPerInch = d.u16(14);
        if (!isWmfHeaderAt(d, 22)) {
            h.kind = Kind::None;
            break;
        }
        h.wmfObjects = d.u16(22 + 10);
        // The 22-byte prefix plus the header size in words times 2: a 9-word header gives 22 + 18
        // = 40.
        h.firstRecord = 22 + int64_t(d.u16(22 + 2)) * 2;
        break;
    case Kind::Wmf:
        h.wmfObjects = d.u16(10);
        h.firstRecord = int64_t(d.u16(2)) * 2;
        break;
    case Kind::None: break;
    }
    return h;
}

QPointF MetafileHeader::devicePixelsPerMm() const
{
    const auto ratio = [](double px, double mm) {
        // Falls back to 96 dpi, about 3.78 px/mm, when either size is not positive or the ratio is
        // non-finite or outside 1e-6..1e6.
        const double r = (px > 0 && mm > 0) ? px / mm : 96.0 / 25.4;
        return std::isfinite(r) && r > 1e-6 && r < 1e6 ? r : 96.0 / 25.4;
    };
    return {ratio(devicePixels.width(), deviceMm.width()), ratio(devicePixels.height(), deviceMm.height())};
}

}  // namespace metafile
