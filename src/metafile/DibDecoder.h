#pragma once

#include "metafile/ByteView.h"
#include "metafile/RenderLimits.h"

#include <QImage>

#include <functional>

namespace metafile {

struct DibOptions {
    bool keepAlpha = false;  // 32-bit alpha, for ALPHABLEND with per-pixel alpha
    // A whole bitmap file: every row must be present, every mask decodable, and alpha comes only
    // from an alpha mask. Without it, what a metafile's bitmap lacks is drawn white.
    bool strict = false;
    // Asked between rows (and between runs of RLE data): once it says so, the decode gives up
    // with a null image.
    std::function<bool()> stop;
};

// Device-independent bitmaps as metafiles embed them: a BITMAPINFO (or core header) with its
// colour table, and the pixel bits (1, 2, 4, 8, 16, 24, 32 bits, RLE4, RLE8, bit fields, PNG, JPEG).
// Every size is checked against the bytes actually present; a bitmap that does not fit gives
// a null image.
class DibDecoder {
public:
    using Options = DibOptions;
    static QImage decode(ByteView info, ByteView bits, const RenderLimits& limits, Options options = DibOptions());
    // A "packed" DIB: the header, the colour table and the bits in one block (WMF records).
    static QImage decodePacked(ByteView dib, const RenderLimits& limits, Options options = DibOptions());
    static int bitCount(ByteView info);
};

}  // namespace metafile
