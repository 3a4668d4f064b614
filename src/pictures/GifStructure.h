#pragma once

#include <QByteArray>

// Whether a GIF holds every block up to its trailer and at least one picture. Qt's reader shows
// a cut GIF as a whole picture with a black remainder.
bool gifIsComplete(const QByteArray& bytes);
