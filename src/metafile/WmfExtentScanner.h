#pragma once

#include "metafile/ByteView.h"

#include <QRectF>

namespace metafile {

// A WMF without the placeable header carries no size of its own. This pass reads what the
// records say instead: the last window origin and extent, else the viewport extent, else the
// bounds of what the drawing records touch.
class WmfExtentScanner {
public:
    static QRectF logicalExtent(ByteView file, int64_t firstRecord);
};

}  // namespace metafile
