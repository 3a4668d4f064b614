#pragma once

#include "metafile/ByteView.h"
#include "metafile/GdiCanvas.h"
#include "metafile/ObjectTable.h"

namespace metafile {

class EmfPlusPlayer;

// Plays the GDI records of an EMF onto a GdiCanvas. When an EMF+ player is given and takes
// the drawing, the GDI drawing records are only played where EMF+ hands over (GetDC).
class EmfPlayer {
public:
    EmfPlayer(GdiCanvas& canvas, EmfPlusPlayer* plus);
    // Returns the number of records played; 0 means nothing usable was found or time ran out.
    int play(ByteView file);
    // Records that put pixels on the page (or change the clip for those that do).
    static bool isDrawingRecord(uint32_t type);

private:
    void record(uint32_t type, ByteView r);
    void createPen(ByteView r);
    void createExtPen(ByteView r);
    void createBrush(ByteView r);
    void createPatternBrush(ByteView r, bool mono);
    void createFont(ByteView r);
    void createPalette(ByteView r);
    void selectObject(uint32_t index);
    void text(ByteView r, bool wide);
    void smallText(ByteView r);
    void regionRecord(uint32_t type, ByteView r);
    void clipRegion(ByteView r);
    QPainterPath regionPath(ByteView data) const;  // picture pixels
    void setTransform(const QTransform& xf, uint32_t mode);

    GdiCanvas& m_canvas;
    EmfPlusPlayer* m_plus;
    ObjectTable m_objects;
};

}  // namespace metafile
