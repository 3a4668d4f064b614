#include "pictures/LosslessTurn.h"

#include "pictures/DecodeBudget.h"
#include "pictures/JpegExif.h"
#include "pictures/PictureSniff.h"
#include "pictures/Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <memory>
#include <turbojpeg.h>

namespace lossless {

namespace {

// The eight ways a picture can lie, as matrices on centred coordinates (x right, y down):
// the pixel at p goes to M p.
struct Placement {
    int a, b, c, d;
    bool operator==(const Placement&) const = default;
    Placement then(const Placement& next) const
    {
        return {next.a * a + next.b * c, next.a * b + next.b * d, next.c * a + next.d * c, next.c * b + next.d * d};
    }
};

constexpr Placement kIdentity{1, 0, 0, 1};
constexpr Placement kMirrorH{-1, 0, 0, 1};
constexpr Placement kMirrorV{1, 0, 0, -1};
constexpr Placement kHalf{-1, 0, 0, -1};
constexpr Placement kRight{0, -1, 1, 0};  // a quarter clockwise
constexpr Placement kLeft{0, 1, -1, 0};
constexpr Placement kTranspose{0, 1, 1, 0};
constexpr Placement kTransverse{0, -1, -1, 0};

// What EXIF orientation 1..8 does to the stored picture to show it.
constexpr std::array<Placement, 9> kExif{kIdentity,  kIdentity, kMirrorH,    kHalf, kMirrorV,
                                         kTranspose, kRight,    kTransverse, kLeft};

Placement placementOf(Operation operation)
{
    switch (operation) {
    case Operation::TurnLeft: return kLeft;
    case Operation::TurnRight: return kRight;
    case Operation::TurnHalf: return kHalf;
    case Operation::MirrorHorizontal: return kMirrorH;
    case Operation::MirrorVertical: return kMirrorV;
    }
    return kIdentity;
}

int tjOperation(const Placement& p)
{
    const std::pair<Placement, int> table[] = {
        {kIdentity, TJXOP_NONE},       {kMirrorH, TJXOP_HFLIP},         {kMirrorV, TJXOP_VFLIP},
        {kTranspose, TJXOP_TRANSPOSE}, {kTransverse, TJXOP_TRANSVERSE}, {kRight, TJXOP_ROT90},
        {kHalf, TJXOP_ROT180},         {kLeft, TJXOP_ROT270},
    };
    for (const auto& [placement, op] : table) {
        if (placement == p)
            return op;
    }
    return TJXOP_NONE;
}

// Whether the operation moves a partial block of the right or bottom edge into the picture
// (libjpeg-turbo's own rule for each operation).
bool cutsBlocks(int op, int width, int height, int subsamp)
{
    const bool right = width % tjMCUWidth[subsamp] != 0;
    const bool bottom = height % tjMCUHeight[subsamp] != 0;
    switch (op) {
    case TJXOP_HFLIP:
    case TJXOP_ROT270: return right;
    case TJXOP_VFLIP:
    case TJXOP_ROT90: return bottom;
    case TJXOP_TRANSVERSE:
    case TJXOP_ROT180: return right || bottom;
    default: return false;
    }
}

struct Handle {
    tjhandle handle = tjInitTransform();
    ~Handle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

VbError damaged()
{
    return VbError::fromNumber(vberr::kInvalidPicture);
}

}  // namespace

bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    return out.write(bytes) == bytes.size();
}

Outcome transformJpeg(const QByteArray& jpeg, Operation operation, EdgeBlocks edges, QByteArray* out,
                      DecodeBudget* budget, qint64 byteLimit)
{
    if (sniffPicture(jpeg) != PictureKind::Jpeg)
        return {Outcome::Kind::NotJpeg, {}};
    // libjpeg pads a cut scan with grey: that would be written into the file for good.
    if (!jpegLooksComplete(jpeg))
        return Outcome::failed(damaged());
    Handle t;
    if (!t.handle)
        return Outcome::failed(VbError::fromNumber(vberr::kOutOfMemory));
    const auto* source = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const auto sourceSize = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(t.handle, source, sourceSize, &width, &height, &subsamp, &colorspace) != 0 || subsamp < 0
        || subsamp >= TJ_NUMSAMP)
        return Outcome::failed(damaged());
    // Two bytes a sample of every component at full size bounds the coefficients, and the new
    // file is about as big as the old.
    const int components = colorspace == TJCS_GRAY ? 1 : colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? 4 : 3;
    const qint64 needed = qint64(width) * height * components * 2 + jpeg.size();
    if (needed > byteLimit)
        return Outcome::failed(VbError::fromNumber(vberr::kOutOfMemory));

    const int op = tjOperation(kExif[jpegexif::orientation(jpeg)].then(placementOf(operation)));
    const bool partial = cutsBlocks(op, width, height, subsamp);
    if (partial && edges == EdgeBlocks::Refuse)
        return {Outcome::Kind::PartialBlocks, {}};

    const DecodeBudget::Hold held = budget ? budget->reserve(needed) : DecodeBudget::Hold();
    tjtransform transform{};
    transform.op = op;
    transform.options = partial ? TJXOPT_TRIM : TJXOPT_PERFECT;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A warning (a damaged scan) stops the transform rather than being baked into the file.
    const int failed = tjTransform(t.handle, source, sourceSize, 1, &buffer, &size, &transform, TJFLAG_STOPONWARNING);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(buffer, tjFree);
    if (failed != 0 || !buffer)
        return Outcome::failed(damaged());
    *out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpegexif::resetOrientation(*out);
    return {};
}

Outcome transformFile(const QString& path, Operation operation, EdgeBlocks edges, const Writer& write,
                      DecodeBudget* budget)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return Outcome::failed(VbError::fromNumber(vberr::kFileNotFound));
    if (file.size() > pictures::kDecodeLimitBytes)
        return Outcome::failed(VbError::fromNumber(vberr::kOutOfMemory));
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failed(VbError::fromNumber(vberr::kPathFileAccess));
    const DecodeBudget::Hold held = budget ? budget->reserveFile(file.size()) : DecodeBudget::Hold();
    const QByteArray jpeg = file.readAll();
    file.close();

    QByteArray turned;
    const Outcome outcome = transformJpeg(jpeg, operation, edges, &turned, budget);
    if (outcome.kind != Outcome::Kind::Done)
        return outcome;
    // A new file beside the old one (its permissions kept), renamed over it once whole.
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly))
        return Outcome::failed(VbError::fromNumber(vberr::kPathFileAccess));
    if (!write(save, turned)) {
        save.cancelWriting();
        return Outcome::failed(VbError::fromNumber(vberr::kPathFileAccess));
    }
    if (!save.commit())
        return Outcome::failed(VbError::fromNumber(vberr::kPathFileAccess));
    return {};
}

}  // namespace lossless
