#pragma once

#include "pictures/ColourSource.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

// HEIC/HEIF, AVIF and JPEG XL link codec libraries (x265, aom, dav1d, libjxl...) that would
// otherwise load at every start; their decoders are the module pictureformats, opened the first
// time such a file is decoded. The loader keeps the sniffing, the limit, the budget and the
// last step (sRGB, 32-bit pixels): the module only turns bytes into pixels.

// What a decoder asks of the loader while it decodes. The module links nothing of ours, so
// this comes as an object rather than as functions.
class PictureDecodeHost {
public:
    virtual ~PictureDecodeHost() = default;
    // The decoding limit in bytes of 32-bit pixels, for the libraries' own limits.
    virtual qint64 limitBytes() const = 0;
    // 0 when a picture of `size` may be decoded, else the error number (7 over the limit, 481
    // empty). Called with the size the header gives, before anything of that size exists.
    virtual int check(QSize size) = 0;
    // Waits in the budget for the memory of a decode of `size` and for `codecBytes` more, all the
    // decode holds beside its picture (the codec's planes and state, the cells of a grid, a
    // turned or cut copy); held until the decode returns. 0, or 7 without waiting when they
    // pass the decoding limit together: the decoder gives up before its library allocates.
    virtual int reserve(QSize size, qint64 codecBytes) = 0;
    // Whether the decode should stop: the picture is no longer wanted, or the decode has used
    // its processor time. A decoder asks between its steps (and inside its library, where the
    // library lets it) and gives up with error 32755; the loader tells which it was.
    virtual bool cancelled() const = 0;
    // Processor time, in nanoseconds, a library thread spent for this decode (counted against
    // its limit beside the decoding thread's own); safe from any thread.
    virtual void spentElsewhere(qint64 nanoseconds) = 0;
};

class PictureFormats {
public:
    enum class Kind { Heif, Avif, JpegXl };

    // The pixels as the library gives them, in the colours `colours` describe (nothing: sRGB); or
    // `error` (7, 481, or 32755 when the host cancelled the decode).
    struct Decoded {
        QImage image;
        ColourSource colours;
        QSize natural;  // the whole picture's size, upright
        int error = 0;

        static Decoded failed(int number) { return Decoded{{}, {}, {}, number}; }
    };

    virtual ~PictureFormats() = default;
    // As LoadPictureReduced: with `wanted`, a HEIF thumbnail that covers wanted(natural) is
    // decoded instead of the primary image. Safe to call from several threads at once.
    virtual Decoded decode(Kind kind, const QByteArray& bytes, const std::function<QSize(QSize)>& wanted,
                           PictureDecodeHost& host) const = 0;
    // The natural size (upright, as decode() gives it) from the file's header alone, nothing
    // decoded; invalid when the header cannot be read.
    virtual QSize size(Kind kind, const QByteArray& bytes) const = 0;
};

#define NimboraPictureFormats_iid "org.nimbora.PictureFormats/4"
Q_DECLARE_INTERFACE(PictureFormats, NimboraPictureFormats_iid)
