#pragma once

#include <QColorSpace>

// The colour space an nclx box (HEIF, AVIF) or a codestream names by its ITU-T H.273 codes, as
// Qt can convert from it; invalid for sRGB itself (nothing to convert) and for what Qt cannot
// describe (PQ and HLG curves, unknown primaries), which is then shown as it stands.
QColorSpace nclxColorSpace(int colourPrimaries, int transferCharacteristics);
