#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Fixture makers for picture tests: files are written at test time, by Qt or by ImageMagick.
namespace fixtures {
// A small picture with distinct colours per quadrant and a 1-pixel marker at (0,0), so sizes,
// orientation and exact pixels can be checked.
QImage quadrants(int width, int height);
// Runs ImageMagick's convert with `args`; false (and the reason in *why) when convert is missing
// or fails.
bool convert(const QStringList& args, QString* why = nullptr);
bool hasConvert();
// Writes `image` to `path` in `format` through Qt; false on failure.
bool save(const QImage& image, const QString& path, const char* format);

// BMP variants no installed tool writes: 4-bit RLE (image of at most 16 colours) and a top-down
// 24-bit bitmap (negative height). The same encoders a Windows program would produce.
QByteArray bmpRle4(const QImage& image);
QByteArray bmpTopDown24(const QImage& image);
// An RLE8 (`bpp` 8) or RLE4 (`bpp` 4) BMP of `size` whose pixel data is `stream` as given: the
// escapes a test is about (delta, early end of line or of bitmap, a cut) written by hand.
QByteArray bmpRleStream(int bpp, QSize size, const QList<QRgb>& palette, const QByteArray& stream);
bool writeFile(const QString& path, const QByteArray& bytes);

// A BMP of any header (12 core, 16..64 OS/2 2.x, 40, 52, 56, 108, 124 bytes), depth and masks,
// as the variants of other writers lay it out.
struct BmpLayout {
    int headerSize = 40;
    int bpp = 24;
    quint32 compression = 0;
    QList<quint32> masks;  // after a 40-byte header, else inside the header as far as it reaches
    QList<QRgb> palette;   // 3 bytes an entry after a core header, else 4
};
// `values` are the stored pixel values (palette indices, 0xRRGGBB for 24 bits, packed 16- or
// 32-bit words), rows from the top.
QByteArray bmp(const BmpLayout& layout, int width, const QList<quint32>& values);
// A single-picture GIF of an image of at most 256 colours.
QByteArray gif(const QImage& image);
enum class ExifOrder { Motorola, Intel };
// A JPEG with an EXIF block holding only the orientation tag (1..8), in either byte order, as
// cameras write it (none of the installed tools sets this tag).
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, ExifOrder order = ExifOrder::Motorola);
// A small baseline JPEG of `width` x `height` whose frame header claims `claimed` instead: the
// header of a picture far too big to make at test time, over a few bytes of real data.
QByteArray jpegClaiming(int width, int height, QSize claimed);
// A complete, valid grey JPEG of any size up to 65535 x 65535 that costs two bits a block: a
// real picture far bigger than the decoding limit, made in a blink.
QByteArray uniformJpeg(QSize size);
}  // namespace fixtures
