#pragma once

#include "pictures/formats/HeifItems.h"

#include <QtGlobal>

// What decoding a HEIF file's primary picture takes, weighed from its items before any codec
// runs: a grid may name one small tile thousands of times, and the libraries decode (and keep a
// codec for) every cell.
struct HeifWork {
    // More coded pictures than this behind one picture are refused: a 100-megapixel photo in
    // 512-pixel tiles has about 400.
    static constexpr int kMostCodedPictures = 1024;

    int codedPictures = 0;   // the coded pictures decoded for it, alpha and depth included
    qint64 codedPixels = 0;  // their pixels, summed
    int itemsVisited = 0;    // derived ones too

    // 0 and the work when the primary picture may be decoded; 7 when it passes the bounds above
    // or its coded pixels pass `limitPixels`; 481 when its derivation is broken (a missing or
    // looping reference, a grid whose cells or size disagree with the file).
    static int weigh(const HeifItems& items, qint64 limitPixels, HeifWork* work);
    // The same for the picture of item `id` (a thumbnail).
    static int weighItem(const HeifItems& items, uint32_t id, qint64 limitPixels, HeifWork* work);
};
