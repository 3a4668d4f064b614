#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace pixelops {

// The angle the window turns by: the spinner's value clockwise, 360 minus it anticlockwise.
constexpr int turnDegrees(bool clockwise, int spinnerValue)
{
    return clockwise ? spinnerValue : 360 - spinnerValue;
}

// Nearest whole number, a half to the even neighbour (the classic double-to-long conversion).
// Adding 1.5 * 2^52 pushes the fraction out of the mantissa, so the FPU's own round-to-nearest-even
// does the work without a library call; exact for |value| < 2^51.
inline int32_t roundEven(double value)
{
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int32_t>((value + kShift) - kShift);
}

// Turns a picture about its pixel (W div 2, H div 2) into a result of the same size, one source
// pixel to one result position, column by column. Both images must be Format_RGB32 (or ARGB32)
// of the same size; the result is not cleared here. Reads outside the source are skipped and
// writes outside the result dropped, so an even size loses its far edge line.
class Rotation {
public:
    Rotation(QSize size, int degrees);

    // Columns are X = -hw .. +hw; column(i) turns X = i - hw.
    int columnCount() const { return 2 * m_hw + 1; }
    void column(const QImage& source, QImage& result, int index) const;
    // Every column in order: the bare loop.
    void run(const QImage& source, QImage& result) const;

    double sine() const { return m_s; }
    double cosine() const { return m_c; }

private:
    int m_width;
    int m_height;
    int m_hw;
    int m_hh;
    double m_s;
    double m_c;
    // Y*s and Y*c per source row, the same products the mapping forms for each pixel.
    std::vector<double> m_ys;
    std::vector<double> m_yc;
};

// The whole turn onto a white result of the source's size (tests, benchmarks).
QImage rotated(const QImage& source, int degrees);

}  // namespace pixelops
