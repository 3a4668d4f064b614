#pragma once

struct ProgramSettings;
class NormalPicture;
class PictureSurface;
class PictureView;

// Zoom in and out, fit to the area, natural size and the zoom power. Without a picture they
// do nothing.
class ZoomCommands {
public:
    ZoomCommands(NormalPicture& picture, PictureView& view, PictureSurface& surface, ProgramSettings& settings);

    // direction +1 zooms in, -1 out, by ZoomStep of the surface's whole-pixel size.
    void Zoom(int direction);
    void ZoomIn() { Zoom(+1); }
    void ZoomOut() { Zoom(-1); }
    // Fills the area's width, then shrinks to its height if needed; keeps the proportions.
    void Fit();
    void NaturalSize();
    // The zoom-power bar's Change and Scroll: ZoomStep := value / 100.
    void setZoomPower(int value);

private:
    NormalPicture& m_picture;
    PictureView& m_view;
    PictureSurface& m_surface;
    ProgramSettings& m_settings;
};
