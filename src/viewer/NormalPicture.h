#pragma once

#include "pictures/PictureModel.h"
#include "pictures/VbError.h"
#include "viewer/PictureSurface.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class PictureDocument;
class PicturePool;
class PictureViews;

// The Normal view's picture: its model (the shown document and the one being loaded, held
// nowhere else), picFile (the name the texts show), the natural size of the shown picture (kept
// through Close), the size last asked of the drawing and the zoom count. The pixels and the file
// come from the shown document. How the picture is drawn is PictureView's job.
class NormalPicture : public QObject {
    Q_OBJECT
public:
    NormalPicture(PicturePool& pool, PictureViews* views, PictureSurface& surface, QObject* parent = nullptr);

    PictureModel& model() { return m_model; }
    const PictureModel& model() const { return m_model; }
    // The shown document; null with no picture.
    std::shared_ptr<PictureDocument> document() const { return m_model.shown(); }
    QImage picture() const;
    // Whether there is a picture to zoom, save or copy.
    bool hasPicture() const { return !picture().isNull(); }
    // The shown picture is a quick look of a walk: the top-left part of the file's picture.
    bool isQuickLook() const { return m_model.shownIsPreview(); }
    // Runs `act` now when the whole picture is shown, else once the whole picture of the file
    // looked at is (not at all when the view moves to another picture first).
    void whenWhole(QObject* context, std::function<void()> act);
    // A picture with no file (pasted) becomes the shown document, at its natural size, zoom 0.
    // One the surface refuses leaves everything as it was and is reported by failed as well.
    Status setPicture(const QImage& picture);
    // The surface takes the picture at its natural size; a refusal is reported by failed.
    Status showNatural();
    // No shown picture (the surface is emptied by the view); the name, sizes, zoom and the load
    // under way stay.
    void clearPicture();
    // No picture, no load under way and no name.
    void close();
    // Whether the surface shows the picture (a size it could not draw leaves it empty).
    bool isShown() const;
    // What the surface shows as a real bitmap of its shown size.
    Result<QImage> shownImage() const;
    // What the surface shows now, to be made into a bitmap later.
    PictureSurface::Shot shot() const;

    // The file the shown picture was read from; empty with no picture or a pasted one. Unlike
    // picFile it is kept while the browser is shown.
    QString file() const;
    QString picFile() const { return m_picFile; }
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
    // A command waits for the whole picture of the quick look shown.
    void wholeWanted();
    void failed(const VbError& error);

private:
    void takeSize();

    PictureModel m_model;
    PictureSurface& m_surface;
    QString m_picFile;
    float m_naturalWidth = 0;
    float m_naturalHeight = 0;
    float m_shownWidth = 0;
    float m_shownHeight = 0;
    int16_t m_zoomCount = 0;
};
