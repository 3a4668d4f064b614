#pragma once

#include "pictures/Pictures.h"
#include "pictures/VbError.h"

#include <QByteArray>
#include <QString>

#include <functional>

class DecodeBudget;
class QIODevice;

// Turns and mirrors of a JPEG file without decoding it: libjpeg-turbo moves the DCT blocks
// (tjTransform), so nothing is encoded again. The turn applies to the picture as it is shown,
// that is after its EXIF orientation, which the new file resets to 1; every other marker (EXIF,
// ICC, XMP, comments) is kept. The file is replaced at once: a new file in the same folder,
// renamed over the old one when whole, so a failure leaves the old file as it was.
namespace lossless {

enum class Operation { TurnLeft, TurnRight, TurnHalf, MirrorHorizontal, MirrorVertical };

// A turn moves whole blocks (8 or 16 pixels); a picture whose edge cuts a block can only be
// turned without loss by trimming that edge.
enum class EdgeBlocks { Refuse, Trim };

struct Outcome {
    enum class Kind { Done, NotJpeg, PartialBlocks, Failed } kind = Kind::Done;
    VbError error;  // Failed only
    static Outcome failed(VbError error) { return {Kind::Failed, std::move(error)}; }
};

// Writes `bytes` into the new file; a stand-in may fail part way.
using Writer = std::function<bool(QIODevice& out, const QByteArray& bytes)>;
bool writeAll(QIODevice& out, const QByteArray& bytes);

// The transformed file in memory. NotJpeg for anything else, PartialBlocks when the edge would
// need trimming and `edges` refuses it; a damaged or cut file fails with 481. The coefficients of
// the whole picture are held at once: more than `byteLimit` is error 7, and with a `budget` they
// wait there for their memory as a decode does.
Outcome transformJpeg(const QByteArray& jpeg, Operation operation, EdgeBlocks edges, QByteArray* out,
                      DecodeBudget* budget = nullptr, qint64 byteLimit = pictures::kDecodeLimitBytes);

// The same on the file at `path`, rewritten in place (the file's bytes reserved in `budget` too).
// Safe on any thread.
Outcome transformFile(const QString& path, Operation operation, EdgeBlocks edges, const Writer& write = writeAll,
                      DecodeBudget* budget = nullptr);

}  // namespace lossless
