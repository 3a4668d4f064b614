#pragma once

#include "platform/WheelScroller.h"

#include <QObject>

class PictureSurface;
class PictureView;
class QScrollBar;
class ZoomCommands;

// The wheel over the Normal picture: it scrolls, and with Ctrl it zooms one step per notch as
// the zoom buttons do, keeping the point of the picture under the pointer where it is.
class PictureWheel : public QObject {
    Q_OBJECT
public:
    PictureWheel(QWidget& picArea, PictureSurface& picDest, QScrollBar& horizontal, QScrollBar& vertical,
                 ZoomCommands& zoom, QObject* parent = nullptr);

    // Ctrl+wheel zooms only while the zoom commands are on; the window ties it to zoom in.
    void setZoomEnabled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One zoom step towards `direction`, with the picture point at `pointer` (in the area) kept.
    void zoomAt(int direction, QPointF pointer);

    QWidget& m_picArea;
    PictureSurface& m_picDest;
    QScrollBar& m_horizontal;
    QScrollBar& m_vertical;
    ZoomCommands& m_zoom;
    WheelScroller m_scroller;
    int m_zoomEighths = 0;  // Ctrl+wheel turned, not yet a whole notch
    bool m_zoomEnabled = false;
};
