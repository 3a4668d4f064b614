#pragma once

#include <cstdint>

namespace metafile {

// Ceilings that keep a hostile file from exhausting memory or time. The fuzz target
// lowers them so that it explores parsing rather than filling huge canvases.
struct RenderLimits {
    int64_t maxImagePixels = 64LL * 1024 * 1024;  // the rendered picture
    int maxImageSide = 16384;
    int64_t maxBitmapPixels = 32LL * 1024 * 1024;  // one decoded DIB
    int maxSaveDepth = 1024;                       // SaveDC nesting
    uint32_t maxObjects = 65535;                   // object table slots
    int64_t maxPathElements = 4 * 1024 * 1024;     // points gathered in one open path
    // Processor time of the playing thread; playing stops (and fails) past it. A drawing that
    // needs more is not one a viewer can show in reasonable time.
    int64_t maxCpuMilliseconds = 5000;
    // One drawing's work as RasterWork counts it: a polygon whose every row the rasteriser must
    // sort thousands of crossings in takes minutes in one record, between two looks at the clock.
    // This much takes Qt about a second; real drawings stay far below it.
    double maxRecordWork = double(1 << 28);
};

}  // namespace metafile
