#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

class ImageControl;
struct MainState;

// The Normal view's picture as a document: the holder's picture (imgSize, the picture as loaded
// or pasted), its natural size, the size last asked of the drawing, the zoom count and the name
// (picFile, kept in the window's shared state). How it is drawn is PictureView's job.
class NormalPicture {
public:
    NormalPicture(ImageControl& holder, MainState& state);

    QImage holderPicture() const;
    // Whether there is a picture to zoom, save or copy.
    bool hasPicture() const { return !holderPicture().isNull(); }
    // Puts a picture into the holder and takes its size as natural and shown size, zoom 0.
    void setHolderPicture(const QImage& picture);
    // Empties the holder; sizes and zoom stay as they were.
    void clearHolder();

    QString picFile() const;
    void setPicFile(const QString& name);

    // "Width:640    Height:480   Zoom 1:-2"
    QString statusLine() const;

    float NaturalWidth = 0;
    float NaturalHeight = 0;
    float ShownWidth = 0;
    float ShownHeight = 0;
    int16_t ZoomCount = 0;

private:
    ImageControl& m_holder;
    MainState& m_state;
};
