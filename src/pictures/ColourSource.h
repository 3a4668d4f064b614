#pragma once

#include <QByteArray>
#include <QColorSpace>

// What a decoder found of its picture's colours, handed on as it found it: the embedded ICC
// profile of any kind (matrix/curve, lookup table, CMYK, grey), else the format's own tags
// (PNG gAMA/cHRM, HEIF/AVIF nclx, a reader's colour space) as a colour space. Neither: sRGB.
struct ColourSource {
    QByteArray icc;
    QColorSpace tags;

    static ColourSource profile(QByteArray bytes)
    {
        ColourSource s;
        s.icc = std::move(bytes);
        return s;
    }
    static ColourSource described(const QColorSpace& space)
    {
        ColourSource s;
        if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
            s.tags = space;
        return s;
    }
    bool saysNothing() const { return icc.isEmpty() && !tags.isValid(); }
};
