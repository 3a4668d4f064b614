#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class CurrentPicture;
class PictureDocument;
class PictureSurface;

// The Normal view's picture: the window's current picture (its pixels at natural size, its file
// and picFile, the name the texts show), its natural size, the size last asked of the drawing and
// the zoom count. A pasted picture goes to the surface first, so one the surface refuses changes
// neither the current picture nor the screen. How the picture is drawn at its shown size is
// PictureView's job.
class NormalPicture : public QObject {
    Q_OBJECT
public:
    NormalPicture(CurrentPicture& current, PictureSurface& surface, QObject* parent = nullptr);

    QImage picture() const;
    CurrentPicture& current() { return m_current; }
    // Whether there is a picture to zoom, save or copy.
    bool hasPicture() const { return !picture().isNull(); }
    // Shows the picture at its natural size and takes that size as natural and shown size, zoom 0.
    // A refused picture leaves everything as it was and is reported by failed as well.
    Status setPicture(const QImage& picture);
    // Open's way: the loaded document's picture and its size, whatever the surface will make of it.
    void adopt(std::shared_ptr<PictureDocument> document);
    // The surface takes the picture at its natural size; a refusal is reported by failed.
    Status showNatural();
    // Empties the surface and the picture; the name, sizes and zoom stay as they were.
    void clearPicture();
    // clearPicture and no name.
    void close();
    // Whether the surface shows the picture (a size it could not draw leaves it empty).
    bool isShown() const;
    // What the surface shows as a real bitmap of its shown size.
    Result<QImage> shownImage() const;

    // The file the shown picture was read from; empty with no picture or a pasted one. Unlike
    // picFile it is kept while the browser is shown.
    QString file() const;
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
    void takeSize(const QImage& picture);

    CurrentPicture& m_current;
    PictureSurface& m_surface;
    float m_naturalWidth = 0;
    float m_naturalHeight = 0;
    float m_shownWidth = 0;
    float m_shownHeight = 0;
    int16_t m_zoomCount = 0;
};
