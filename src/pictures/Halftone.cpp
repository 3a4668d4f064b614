/*
 * Scales pictures by area averaging. areaTaps gives each destination column or row the span of
 * source pixels it covers and their normalised weights. halftoneScaled filters each source row
 * across with the column taps, adds it into the destination rows it feeds in a float buffer, then
 * rounds the result to RGB32. HalftoneStretch scales the source to the target's size and copies
 * the part of the target inside dest with alpha forced opaque.
 */
#include "pictures/Halftone.h"

#include <QVector>
#include <algorithm>
#include <cmath>

namespace {

// For each destination index, the source indices it covers and their share of the area.
struct Tap {
    int first;
    // The number of source pixels the tap covers, always at least one.
    int count;
    int weights;  // offset into the weight table
};

// The weights of all taps are kept in one flat vector, and each tap's slice starts at its weights
// offset.
struct Taps {
    QVector<Tap> taps;
    QVector<float> weights;
};

Taps areaTaps(int sourceLength, int destLength)
{
    Taps t;
    t.taps.reserve(destLength);
    const double scale = double(sourceLength) / destLength;
    for (int d = 0; d < destLength; ++d) {
        const double a = d * scale;
        const double b = std::min<double>(sourceLength, (d + 1) * scale);
        const int first = std::min(sourceLength - 1, int(std::floor(a)));
        // For example, with 3 source pixels and 2 destination pixels the scale is 1.5. d=0 covers
        // [0,1.5), so pixels 0..1 get raw weights 1 and 0.5, normalised to 2/3 and 1/3. When
        // enlarging, the outer max keeps at least one pixel where ceil(b)-1 would fall below
        // first.
        const int last = std::max(first, std::min(sourceLength - 1, int(std::ceil(b)) - 1));
        Tap tap{first, last - first + 1, int(t.weights.size())};
        double total = 0;
        for (int i = first; i <= last; ++i) {
            const double w = std::max(0.0, std::min<double>(i + 1, b) - std::max<double>(i, a));
            t.weights.append(float(w));
            total += w;
        }
        for (int k = 0; k < tap.count; ++k)
            t.weights[tap.weights + k] = total > 0 ? float(t.weights[tap.weights + k] / total) : 1.0f / tap.count;
        t.taps.append(tap);
    }
    return t;
}

}  // namespace

QImage halftoneScaled(const QImage& sourceIn, const QSize& size)
{
    if (sourceIn.isNull() || size.isEmpty())
        return QImage();
    // Other formats are converted so that each pixel reads as one QRgb. The alpha of ARGB32 is
    // never read.
    const QImage source = sourceIn.format() == QImage::Format_RGB32 || sourceIn.format() == QImage::Format_ARGB32
        ? sourceIn
        : sourceIn.convertToFormat(QImage::Format_RGB32);
    const int sw = source.width();
    const int sh = source.height();
    const int dw = size.width();
    const int dh = size.height();
    const Taps cols = areaTaps(sw, dw);
    const Taps rows = areaTaps(sh, dh);

    // Rows are filtered across once each, then spread into the one or two destination rows
    // they belong to, so the source is read in order exactly once.
    QVector<float> across(dw * 3);
    // qsizetype keeps dw * dh * 3 from overflowing int for large targets.
    QVector<float> acc(qsizetype(dw) * dh * 3, 0.0f);
    int nextRow = 0;  // first destination row that may still use the current source row
    for (int sy = 0; sy < sh; ++sy) {
        // Tap starts never decrease, so destination rows whose span ended before sy are passed
        // once and never revisited.
        while (nextRow < dh && rows.taps[nextRow].first + rows.taps[nextRow].count <= sy)
            ++nextRow;
        // Once every destination row is complete, the remaining source rows are not read.
        if (nextRow >= dh)
            break;
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int dx = 0; dx < dw; ++dx) {
            const Tap& tap = cols.taps[dx];
            const float* w = cols.weights.constData() + tap.weights;
            const QRgb* p = line + tap.first;
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < tap.count; ++k) {
                const QRgb c = p[k];
                r += w[k] * float((c >> 16) & 0xff);
                g += w[k] * float((c >> 8) & 0xff);
                b += w[k] * float(c & 0xff);
            }
            across[dx * 3] = r;
            across[dx * 3 + 1] = g;
            across[dx * 3 + 2] = b;
        }
        // The loop stops at the first destination row whose span starts after sy.
        for (int dy = nextRow; dy < dh && rows.taps[dy].first <= sy; ++dy) {
            const Tap& tap = rows.taps[dy];
            if (sy >= tap.first + tap.count)
                continue;
            const float w = rows.weights[tap.weights + (sy - tap.first)];
            float* out = acc.data() + qsizetype(dy) * dw * 3;
            for (int i = 0; i < dw * 3; ++i)
                out[i] += w * across[i];
        }
    }

    QImage dest(dw, dh, QImage::Format_RGB32);
    for (int dy = 0; dy < dh; ++dy) {
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(dy));
        const float* in = acc.constData() + qsizetype(dy) * dw * 3;
        for (int dx = 0; dx < dw; ++dx) {
            // Adding 0.5 rounds to the nearest value, and the clamp absorbs float drift past 0 or
            // 255.
            auto channel = [&](int i) { return std::clamp(int(in[dx * 3 + i] + 0.5f), 0, 255); };
            out[dx] = qRgb(channel(0), channel(1), channel(2));
        }
    }
    return dest;
}

void HalftoneStretch(QImage& dest, const QRect& target, const QImage& source)
{
    if (dest.isNull() || source.isNull() || target.isEmpty())
        return;
    const QImage scaled = halftoneScaled(source, target.size());
    // scaled is the full target size, so indexing by y - target.top() stays in range for every
    // clipped row.
    const QRect clipped = target.intersected(dest.rect());
    if (clipped.isEmpty())
        return;
    if (dest.format() != QImage::Format_RGB32 && dest.format() != QImage::Format_ARGB32)
        dest = dest.convertToFormat(QImage::Format_RGB32);
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        const QRgb* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - target.top()));
        // Setting the top byte makes each written pixel opaque, even in an ARGB32 dest.
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            out[x] = in[x - target.left()] | 0xff000000u;
    }
}
