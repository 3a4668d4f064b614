#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>

class ImageControl;
class PictureSurface;
struct MainState;

// The Normal view's picture as one document: the picture (kept in the hidden holder imgSize as
// well, the control the rest of the window knows), its name (picFile, in the window's shared
// state), its natural size, the size last asked of the drawing and the zoom count. A new picture
// goes to the surface first, so one the surface refuses changes neither the holder nor the
// screen. How the picture is drawn at its shown size is PictureView's job.
class NormalPicture : public QObject {
    Q_OBJECT
public:
    NormalPicture(ImageControl& holder, PictureSurface& surface, MainState& state, QObject* parent = nullptr);

    QImage picture() const;
    // Whether there is a picture to zoom, save or copy.
    bool hasPicture() const { return !picture().isNull(); }
    // Shows the picture at its natural size and takes that size as natural and shown size, zoom 0.
    // A refused picture leaves everything as it was and is reported by failed as well.
    Status setPicture(const QImage& picture);
    // Open's way: the holder takes the picture, read from `file`, and its size whatever the
    // surface will make of it.
    void adopt(const QImage& picture, const QString& file);
    // The surface takes the holder's picture at its natural size; a refusal is reported by failed.
    Status showNatural();
    // Empties the surface and the holder; the name, sizes and zoom stay as they were.
    void clearPicture();
    // clearPicture and no name.
    void close();
    // Whether the surface shows the picture (a size it could not draw leaves it empty).
    bool isShown() const;
    // What the surface shows as a real bitmap of its shown size.
    Result<QImage> shownImage() const;

    // The file the shown picture was read from; empty with no picture or a pasted one. Unlike
    // picFile it is kept while the browser is shown.
    QString file() const { return m_file; }
    QString picFile() const;
    void setPicFile(const QString& name);

    float naturalWidth() const { return m_naturalWidth; }
    float naturalHeight() const { return m_naturalHeight; }
    float shownWidth() const { return m_shownWidth; }
    float shownHeight() const { return m_shownHeight; }
    int16_t zoomCount() const { return m_zoomCount; }
    // The size to draw at next, with the zoom count that goes with it.
    void setShownSize(float width, float height, int16_t zoomCount);
    // Shown size := natural size, zoom 0.
    void resetToNaturalSize();

    // "Width:640    Height:480   Zoom 1:-2"
    QString statusLine() const;

signals:
    // The picture, the name, a size or the zoom count changed.
    void changed();
    void failed(const VbError& error);

private:
    ImageControl& m_holder;
    PictureSurface& m_surface;
    MainState& m_state;
    QString m_file;
    float m_naturalWidth = 0;
    float m_naturalHeight = 0;
    float m_shownWidth = 0;
    float m_shownHeight = 0;
    int16_t m_zoomCount = 0;
};
