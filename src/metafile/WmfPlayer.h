#pragma once

#include "metafile/ByteView.h"
#include "metafile/GdiCanvas.h"
#include "metafile/ObjectTable.h"

namespace metafile {

// Plays the records of a WMF (16-bit GDI) onto a GdiCanvas whose window fills the picture.
class WmfPlayer {
public:
    WmfPlayer(GdiCanvas& canvas, uint32_t objectSlots);
    // Returns the number of records played; 0 when time ran out.
    int play(ByteView file, int64_t firstRecord);

private:
    void record(uint16_t function, ByteView p);
    void createRegion(ByteView p);
    void createPatternBrush(ByteView p);
    void selectObject(uint16_t index);
    void regionRecord(uint16_t function, ByteView p);
    void textOut(ByteView p);
    void extTextOut(ByteView p);
    void dibBlit(uint16_t function, ByteView p);
    void setDibToDev(ByteView p);
    const QPainterPath* region(uint16_t index) const;

    GdiCanvas& m_canvas;
    ObjectTable m_objects;
};

}  // namespace metafile
