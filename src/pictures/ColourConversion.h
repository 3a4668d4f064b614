#pragma once

#include "pictures/ColourSource.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <memory>

// How the four bytes of a decoded pixel read before conversion: Qt's 32-bit RGB (a grey
// picture's too, its three samples alike), or a JPEG's CMYK inks, stored inverted (255 = no
// ink) by Adobe's writers (the APP14 marker).
enum class ColourPixels { Rgb32, Cmyk, AdobeCmyk };

// The profile colours are converted to: sRGB, or a display's own (its ICC bytes).
class ColourOutput {
public:
    ColourOutput() = default;  // sRGB
    // A profile Little CMS cannot read, or one of no RGB display, is taken as sRGB.
    static ColourOutput fromIcc(const QByteArray& icc);
    bool isSrgb() const { return m_icc.isEmpty(); }
    const QByteArray& icc() const { return m_icc; }
    bool operator==(const ColourOutput& other) const { return m_icc == other.m_icc; }

private:
    QByteArray m_icc;
};

class ColourTransforms;

// One picture's way from its own colours to an output profile, through Little CMS: perceptual
// intent for a lookup-table profile, relative colorimetric otherwise, black-point compensation
// on. Empty when there is nothing to do (no profile, or one that is the output's); a profile
// that is broken or does not fit the pixels is left out with a log line, never a failure.
class ColourConversion {
public:
    ColourConversion() = default;
    // Through the program's shared transforms.
    static ColourConversion of(const ColourSource& source, ColourPixels pixels,
                               const ColourOutput& output = ColourOutput());
    static ColourConversion of(ColourTransforms& transforms, const ColourSource& source, ColourPixels pixels,
                               const ColourOutput& output = ColourOutput());

    explicit operator bool() const { return bool(m_transform); }
    // Rows of 32-bit pixels, in place; an RGB32 or ARGB32 picture keeps its alpha bytes, CMYK
    // comes out opaque.
    void applyRows(uchar* first, qsizetype stride, int width, int rows) const;
    void apply(QImage& image) const;

    struct Transform;

private:
    explicit ColourConversion(std::shared_ptr<const Transform> t) : m_transform(std::move(t)) {}
    std::shared_ptr<const Transform> m_transform;
};

// Transforms made once for each profile met (a folder of pictures from one camera builds one)
// and kept, a few dozen at most; safe from every decode thread.
class ColourTransforms {
public:
    ColourTransforms();
    ~ColourTransforms();
    ColourTransforms(const ColourTransforms&) = delete;
    ColourTransforms& operator=(const ColourTransforms&) = delete;

    // Transforms built so far, cached or not: how often a profile was read in full.
    int built() const;

private:
    friend class ColourConversion;
    std::shared_ptr<const ColourConversion::Transform> find(const ColourSource& source, ColourPixels pixels,
                                                            const ColourOutput& output);

    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace colour {
// The press profile a CMYK picture without a usable one of its own is read through:
// ghostscript's "Artifex CMYK SWOP Profile" (the free ICC profiles carry no CMYK one).
QString pressProfilePath();
// sRGB as Little CMS writes it (for tests and the benchmark's reference).
QByteArray srgbProfile();
}  // namespace colour
