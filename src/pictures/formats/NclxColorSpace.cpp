/*
 * Turns a pair of nclx colour codes, primaries and transfer, into a QColorSpace. The transfer code
 * picks a curve first; then the primaries code picks the gamut. Unmapped codes, and the BT.709
 * primaries with the sRGB curve, give an empty QColorSpace.
 */
#include "pictures/formats/NclxColorSpace.h"

#include <QPointF>

#include <optional>

namespace {

struct Curve {
    QColorSpace::TransferFunction function;
    float gamma = 0.0f;
};

std::optional<Curve> curve(int transfer)
{
    switch (transfer) {
    case 1:
    case 2:
    case 6:
    case 13:
    case 14:
    case 15:  // BT.709 family and sRGB, unspecified
        return Curve{QColorSpace::TransferFunction::SRgb};
    // Only the Gamma curves carry an exponent; the others leave gamma at 0.
    case 4: return Curve{QColorSpace::TransferFunction::Gamma, 2.2f};
    case 5: return Curve{QColorSpace::TransferFunction::Gamma, 2.8f};
    case 8: return Curve{QColorSpace::TransferFunction::Linear};
    default: return std::nullopt;
    }
}

}  // namespace

QColorSpace nclxColorSpace(int primaries, int transfer)
{
    const std::optional<Curve> c = curve(transfer);
    if (!c)
        return QColorSpace();
    const bool srgbPrimaries = primaries == 1 || primaries == 2;  // BT.709, or unspecified
    // This pair returns the same empty colour space as an unknown code.
    if (srgbPrimaries && c->function == QColorSpace::TransferFunction::SRgb)
        return QColorSpace();
    // The white point only the BT.2020 case uses.
    const QPointF d65(0.3127, 0.3290);
    switch (primaries) {
    case 1:
    case 2: return QColorSpace(QColorSpace::Primaries::SRgb, c->function, c->gamma);
    case 12:  // Display P3
        return QColorSpace(QColorSpace::Primaries::DciP3D65, c->function, c->gamma);
    case 9:  // BT.2020
        return QColorSpace(d65, QPointF(0.708, 0.292), QPointF(0.170, 0.797), QPointF(0.131, 0.046), c->function,
                           c->gamma);
    default: return QColorSpace();
    }
}
