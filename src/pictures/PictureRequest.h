#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class DecodeBudget;

// What a decode is asked to make of a file.
struct PictureRequest {
    enum class Kind { Whole, Reduced, TopLeft };
    Kind kind = Kind::Whole;
    // Reduced: the smallest size, given the natural size, that the picture may be reduced to.
    std::function<QSize(QSize natural)> wanted;
    // TopLeft: at most this much of the picture's top-left corner.
    QSize part;
    // More decoded bytes than this (0: the decoding limit alone) is error 7 (read-ahead keeps to
    // its share of memory this way).
    qint64 byteLimit = 0;
    // The view draws on white: a see-through picture comes laid on white, made so on the worker
    // (drawready::layOnWhite), so the window's thread never converts it.
    bool onWhite = false;
    // TopLeft: a first look, which a camera RAW's embedded preview may stand in for
    // (LoadPictureFirstLook).
    bool firstLook = false;

    static PictureRequest whole() { return {}; }
    static PictureRequest reduced(std::function<QSize(QSize)> wanted)
    {
        PictureRequest r;
        r.kind = Kind::Reduced;
        r.wanted = std::move(wanted);
        return r;
    }
    static PictureRequest topLeft(QSize part)
    {
        PictureRequest r;
        r.kind = Kind::TopLeft;
        r.part = part;
        return r;
    }
    static PictureRequest firstLookAt(QSize part)
    {
        PictureRequest r = topLeft(part);
        r.firstLook = true;
        return r;
    }
};

// A decode's outcome: the picture and the natural size of the file's picture (larger than the
// picture for a reduced or top-left decode). `screen`: the picture in the display's colours,
// made on the worker when the display is not sRGB (null: the picture itself).
struct LoadedPicture {
    QImage picture;
    QSize natural;
    QImage screen = QImage();
};

// Turns a file into a picture on a worker thread; tests put stand-ins in its place.
using PictureDecoder =
    std::function<Result<LoadedPicture>(const QString& path, const PictureRequest& request, DecodeBudget* budget)>;

// The program's decoder: LoadPicture, LoadPictureReduced or LoadPictureTopLeft as asked.
Result<LoadedPicture> decodePicture(const QString& path, const PictureRequest& request, DecodeBudget* budget);
