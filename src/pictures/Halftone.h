#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// The halftone-quality stretch: the whole source, area-averaged (each destination pixel is the
// mean of the source area it covers), lands in exactly `target` of `dest`; nothing outside
// target changes. Enlarging uses the same weights (each pixel blends the one or two source pixels
// it overlaps). Parts of target outside dest are clipped; a null dest or source does nothing.
void HalftoneStretch(QImage& dest, const QRect& target, const QImage& source);

// The same reduction into a new picture of the given size (Format_RGB32).
QImage halftoneScaled(const QImage& source, const QSize& size);
