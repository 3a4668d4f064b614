/*
 * Rotation turns each source pixel about the centre (hw, hh) by the given angle and writes it at
 * the rounded target. The constructor computes the sine and cosine and one product pair per row,
 * and each column adds its own X term. Targets outside the result are dropped. Result pixels that
 * no source pixel reaches keep what they held, which is white under rotated.
 */
#include "rotate/Rotation.h"

#include "rotate/ColumnOperation.h"

#include <cmath>

namespace pixelops {

namespace {
// The constant the turn is defined with; the truncation matters for the last bits of sin and cos.
constexpr double kPi = 3.14159265358979;
}  // namespace

Rotation::Rotation(QSize size, int degrees)
    : m_width(size.width()), m_height(size.height()), m_hw(size.width() / 2), m_hh(size.height() / 2)
{
    const double r = static_cast<double>(degrees) / 180.0 * kPi;
    m_s = std::sin(r);
    m_c = std::cos(r);
    // Rows -hh..+hh that exist in the source (an even height has no row +hh).
    const int rows = std::max(0, std::min(2 * m_hh + 1, m_height));
    m_ys.resize(rows);
    m_yc.resize(rows);
    for (int j = 0; j < rows; ++j) {
        const double y = j - m_hh;
        m_ys[j] = y * m_s;
        m_yc[j] = y * m_c;
    }
}

void Rotation::column(const QImage& source, QImage& result, int index) const
{
    const int sx = index;  // source column hw + X
    if (sx < 0 || sx >= m_width || sx >= source.width())
        return;
    const int X = index - m_hw;
    const double xc = X * m_c;
    const double xs = X * m_s;
    const double hw = m_hw;
    const double hh = m_hh;
    const int rows = std::min<int>(static_cast<int>(m_ys.size()), source.height());
    const int rw = result.width();
    const int rh = result.height();
    const uchar* sbits = source.constBits();
    const qsizetype sbpl = source.bytesPerLine();
    uchar* dbits = result.bits();
    const qsizetype dbpl = result.bytesPerLine();
    if (!sbits || !dbits)
        return;
    for (int j = 0; j < rows; ++j) {
        // x = X·cos − Y·sin + hw and y = X·sin + Y·cos + hh. Example: at 90° with a width of 4 (hw
        // 2), column 3 (X 1) and row Y −2 give x ≈ 0 + 2 + 2 = 4, so the pixel is skipped.
        const int32_t x = roundEven(xc - m_ys[j] + hw);
        const int32_t y = roundEven(xs + m_yc[j] + hh);
        // A negative target becomes a large unsigned value, so one compare rejects both sides.
        if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(rw)
            || static_cast<uint32_t>(y) >= static_cast<uint32_t>(rh))
            continue;
        const QRgb colour = reinterpret_cast<const QRgb*>(sbits + j * sbpl)[sx];
        reinterpret_cast<QRgb*>(dbits + y * dbpl)[x] = colour;
    }
}

void Rotation::run(const QImage& source, QImage& result) const
{
    runAllColumns(*this, source, result);
}

QImage rotated(const QImage& source, int degrees)
{
    return onWhite(source, [degrees](QSize size) { return Rotation(size, degrees); });
}

}  // namespace pixelops
