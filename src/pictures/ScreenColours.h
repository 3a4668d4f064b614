#pragma once

#include "pictures/ColourConversion.h"

#include <QImage>
#include <QMutex>

// The colours the screen shows in, shared by the window's thread, which learns of the display's
// profile and of its changes, and the pool's workers, which convert what they decode for the
// screen. Pictures stay sRGB (what leaves the program: Save As, the clipboard, printing); only
// what is drawn goes through here.
class ScreenColours {
public:
    void set(const ColourOutput& output);
    ColourOutput output() const;
    bool isSrgb() const;
    // `srgb` in the screen's colours: a converted copy, or the same picture when the screen is
    // sRGB (a null picture when memory runs out). Big pictures only on a worker.
    QImage forScreen(const QImage& srgb) const;

private:
    mutable QMutex m_mutex;
    ColourOutput m_output;
};
