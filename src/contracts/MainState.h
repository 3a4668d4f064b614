#pragma once

#include <QString>
#include <cstdint>

// Values of the main window that several features read and write.
struct MainState {
    bool stopThumbs = false;  // stop request a running thumbnail build honours before its next file
};

// Program-wide print values: live for the run, never saved.
struct PrintSettings {
    int32_t MarginLeft = 50;  // screen pixels
    int32_t MarginRight = 50;
    int32_t MarginTop = 50;
    int32_t MarginBottom = 50;
    int16_t LayoutFull = 0;  // 0 off, 1 on
    int16_t LayoutCenter = 0;
    int16_t LayoutProportion = 0;
    int32_t PageWidth = 0;  // whole inches in the setup window, pixels in the preview
    int32_t PageHeight = 0;
    float ZoomFactor = 1.0f;
};

struct ProgramSettings {
    float ZoomStep = 0.05f;
    PrintSettings print;
};
