#pragma once
// Pictures with known colour profiles, and Little CMS's own answer for their colours: the
// profiles are written here with lcms2 or taken from the system's free ICC profiles.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace colourfixtures {

// Matrix/curve profiles written by lcms2.
QByteArray displayP3();
QByteArray proPhoto();
// A lookup-table RGB profile (A2B0/B2A0 tables sampled from Display P3), of the kind Qt's colour
// spaces cannot read.
QByteArray lookupTableRgb();
// From the system's profiles; empty when the file is missing.
QByteArray fromSystem(const QString& path);
QString adobeRgbPath();  // icc-profiles-free's compatibleWithAdobeRGB1998.icc
QString greyPath();      // icc-profiles-free's Gray.icc
// An ICC header that claims a profile and ends there.
QByteArray broken();
// A whole profile whose every tag holds an unknown type: its header and tag table are sound.
QByteArray damagedTags();

// The four bytes of each patch as the file stores them: RGB as qRgb, grey as qRgb(v, v, v), CMYK
// as inks (0 = none) C, M, Y, K from the top byte.
enum class Pixels { Rgb, Grey, Cmyk, AdobeCmyk };
quint32 inks(int c, int m, int y, int k);
// A picture of 16 x 16 patches, one a value, in a row.
QImage patches(const QList<quint32>& values);
// JPEG at quality 100 without subsampling, so a flat patch comes back as written.
QByteArray jpeg(const QImage& patches, Pixels pixels, const QByteArray& icc);
// RGB PNG with the given chunks (gamma 0: no gAMA; chrm null: no cHRM).
QByteArray png(const QImage& patches, const QByteArray& icc, double gamma = 0, const double* chrm = nullptr);

// lcms2's own sRGB for `value` in `profile` (perceptual for a lookup-table profile, relative
// colorimetric otherwise, black-point compensation on); an empty profile is sRGB.
QRgb lcmsSrgb(const QByteArray& profile, quint32 value, Pixels pixels);
QList<QRgb> lcmsSrgb(const QByteArray& profile, const QList<quint32>& values, Pixels pixels);
// lcms2's own transform of an sRGB colour to `profile` (an RGB display profile).
QRgb lcmsFromSrgb(QRgb srgb, const QByteArray& profile);
// CIEDE2000 between two sRGB colours.
double deltaE(QRgb a, QRgb b);

}  // namespace colourfixtures
