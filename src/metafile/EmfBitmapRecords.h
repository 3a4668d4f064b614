#pragma once

#include "metafile/ByteView.h"
#include "metafile/GdiCanvas.h"

namespace metafile {

// The EMF records that carry pixels: BITBLT, STRETCHBLT, MASKBLT, ALPHABLEND, TRANSPARENTBLT,
// STRETCHDIBITS, SETDIBITSTODEVICE, and GRADIENTFILL.
class EmfBitmapRecords {
public:
    static void bitBlt(GdiCanvas& canvas, ByteView r, uint32_t type);
    static void stretchDiBits(GdiCanvas& canvas, ByteView r);
    static void setDiBitsToDevice(GdiCanvas& canvas, ByteView r);
    static void gradientFill(GdiCanvas& canvas, ByteView r);
};

}  // namespace metafile
