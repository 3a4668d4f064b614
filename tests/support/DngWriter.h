#pragma once

#include "support/TiffBuilder.h"

#include <QBuffer>
#include <QImage>

namespace fixtures {

// A DNG laid out as cameras write them: the first directory holds the embedded preview (a
// JPEG of `preview`) and the camera's tags, a sub-directory the sensor data, an uncompressed
// 16-bit RGGB mosaic of `scene`. The camera's colours are linear sRGB and its white balance
// neutral, so a development gives `scene` back in sRGB (a scene value of 255 is the white
// level). `orientation` is the TIFF one (1 upright, 6 turned right, 8 turned left, 3 upside
// down). Header-only, so the benchmarks make their RAW files with it too.
inline QByteArray dng(const QImage& scene, const QImage& preview, int orientation = 1, bool little = true)
{
    TiffBuilder tiff(little);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        preview.convertToFormat(QImage::Format_RGB32).save(&buffer, "jpeg", 90);
    }
    const int main = 0;
    tiff.longs(main, 254, {1});  // a reduced picture
    tiff.longs(main, 256, {quint32(preview.width())});
    tiff.longs(main, 257, {quint32(preview.height())});
    tiff.shorts(main, 258, {8, 8, 8});
    tiff.shorts(main, 259, {7});  // JPEG
    tiff.shorts(main, 262, {6});  // YCbCr
    tiff.ascii(main, 271, "Nimbora");
    tiff.ascii(main, 272, "Test DNG");
    tiff.block(main, 273, 279, jpeg);
    tiff.shorts(main, 274, {quint16(orientation)});
    tiff.shorts(main, 277, {3});
    tiff.longs(main, 278, {quint32(preview.height())});
    tiff.bytes(main, 50706, TiffBuilder::Byte, QByteArray("\1\4\0\0", 4));  // DNGVersion
    tiff.bytes(main, 50707, TiffBuilder::Byte, QByteArray("\1\1\0\0", 4));
    tiff.ascii(main, 50708, "Nimbora Test DNG");
    // XYZ (D65) to linear sRGB, in ten-thousandths: the camera sees sRGB's primaries.
    const qint64 xyzToSrgb[9] = {32406, -15372, -4986, -9689, 18758, 415, 557, -2040, 10570};
    QList<std::pair<qint64, qint64>> matrix;
    for (qint64 v : xyzToSrgb)
        matrix.push_back({v, 10000});
    tiff.rationals(main, 50721, matrix, true);              // ColorMatrix1
    tiff.shorts(main, 50778, {21});                         // CalibrationIlluminant1: D65
    tiff.rationals(main, 50728, {{1, 1}, {1, 1}, {1, 1}});  // AsShotNeutral

    const int raw = tiff.addIfd();
    tiff.pointTo(main, 330, raw);  // SubIFDs
    const int w = scene.width(), h = scene.height();
    QByteArray mosaic(qsizetype(w) * h * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<quint16*>(mosaic.data());
    const QImage rgb = scene.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            const int v = (y & 1) == 0 ? ((x & 1) == 0 ? qRed(c) : qGreen(c)) : ((x & 1) == 0 ? qGreen(c) : qBlue(c));
            const quint16 sample = quint16(v * 257);
            little ? qToLittleEndian(sample, out) : qToBigEndian(sample, out);
            ++out;
        }
    }
    tiff.longs(raw, 254, {0});  // the main picture
    tiff.longs(raw, 256, {quint32(w)});
    tiff.longs(raw, 257, {quint32(h)});
    tiff.shorts(raw, 258, {16});
    tiff.shorts(raw, 259, {1});
    tiff.shorts(raw, 262, {32803});  // colour filter array
    tiff.block(raw, 273, 279, mosaic);
    tiff.shorts(raw, 277, {1});
    tiff.longs(raw, 278, {quint32(h)});
    tiff.shorts(raw, 284, {1});
    tiff.shorts(raw, 33421, {2, 2});                                       // CFARepeatPatternDim
    tiff.bytes(raw, 33422, TiffBuilder::Byte, QByteArray("\0\1\1\2", 4));  // CFAPattern: RGGB
    tiff.longs(raw, 50714, {0});                                           // BlackLevel
    tiff.longs(raw, 50717, {65535});                                       // WhiteLevel
    return tiff.build();
}

}  // namespace fixtures
