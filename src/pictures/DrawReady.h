#pragma once

#include "pictures/VbError.h"

#include <QImage>

#include <functional>

// Pictures as the views draw them: opaque 32-bit pixels, see-through parts laid on white. The
// decode makes them so on its worker, so the window's thread only shares what it is given.
namespace drawready {
// Whether `picture` can be drawn as it is (RGB32, or null).
bool isReady(const QImage& picture);
// Lays `picture` on white in its own pixels: no second picture is made for a decoded one (ARGB32,
// premultiplied or not), so the decode's budget holds. Stops with error 32755 at a cancelled
// decode's next band of rows; error 7 when memory runs out.
Status layOnWhite(QImage& picture);
}  // namespace drawready

// What a pool runs on a decoded picture that a view wants ready to draw (tests put stand-ins in
// its place).
using PictureConverter = std::function<Status(QImage& picture)>;
