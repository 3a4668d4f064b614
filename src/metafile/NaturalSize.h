#pragma once

#include "metafile/ByteView.h"
#include "metafile/MetafileHeader.h"

#include <QRectF>
#include <QSize>

namespace metafile {

// The picture's size in pixels at 96 dpi, by the rules LibreOffice uses, so a metafile opens
// here at the size it opens there.
class NaturalSize {
public:
    struct Result {
        QSize pixels;      // empty when the file gives no usable size
        QRectF wmfWindow;  // WMF: the logical rectangle that fills the picture
    };
    static Result of(const MetafileHeader& header, ByteView data);

    // Wider headerless pictures are scaled down to this width.
    static constexpr int kHeaderlessMaxWidth = 1024;
};

}  // namespace metafile
