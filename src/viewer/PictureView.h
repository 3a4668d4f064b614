#pragma once

#include <QImage>
#include <cstdint>

class MessageBoxes;
class NormalPicture;
class PictureSurface;
class QScrollBar;
class StatusLine;
class QWidget;

// The controls that show the Normal picture.
struct PictureViewControls {
    QWidget& picArea;
    PictureSurface& picDest;
    QScrollBar& hslPicDest;
    QScrollBar& vslPicDest;
    StatusLine& lblStatus;
};

// Draws the Normal picture into the surface, sets the scroll ranges, moves the surface with the
// scroll bars and writes the status line.
class PictureView {
public:
    PictureView(const PictureViewControls& controls, NormalPicture& picture, MessageBoxes& messages);

    // Draws the picture at width x height (rounded to whole pixels, halves to even). A size
    // that cannot be made reports "Error en Tamaño" and leaves the surface empty at its old size.
    bool RenderPictureAtSize(const QImage& picture, float width, float height);
    // Each bar gets picture minus area as maximum and is enabled when the area is smaller,
    // else maximum 0 and disabled. 32-bit, so pictures beyond 32767 pixels scroll too.
    void SetPictureScrollRanges(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth, int32_t areaHeight);
    // SetPictureScrollRanges from the surface's size and the area's outer size.
    void setRangesFromSurface();
    // Shown size := natural size, zoom 0, status line, redraw, scroll ranges.
    void ShowNaturalSize();
    // Status line, redraw at the shown size, scroll ranges: the tail of zoom and fit.
    void showAtShownSize();
    void writeStatusLine();
    // An empty surface at its size (the picture was closed or cut).
    void clearSurface();
    // Adds `note` to the status text.
    void addStatusNote(const QString& note);

    // How much of the picture, from its top-left corner, the area shows at the scroll positions.
    QSize visibleExtent() const;
    int areaWidth() const;
    int areaHeight() const;

    // Puts the surface at minus the scroll positions (every Change and Scroll of the bars).
    void scrollTo();

private:
    PictureViewControls m_c;
    NormalPicture& m_picture;
    MessageBoxes& m_messages;
};
