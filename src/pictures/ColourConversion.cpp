#include "pictures/ColourConversion.h"

#include "pictures/PicturesLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

#include <cmath>
#include <cstring>
#include <memory>

#include <lcms2.h>

namespace {

// Qt's 32-bit pixels as bytes: B, G, R, A on a little-endian machine.
constexpr cmsUInt32Number kRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
// A grey picture's sample, read from the same pixels (its three samples are alike).
constexpr cmsUInt32Number kGrey32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | EXTRA_SH(3) | BYTES_SH(1))
    : (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | EXTRA_SH(3) | BYTES_SH(1) | SWAPFIRST_SH(1));

// A few dozen profiles cover a session; a lookup-table transform holds a few hundred KB.
constexpr int kKept = 32;

thread_local QString t_lastError;

void keepError(cmsContext, cmsUInt32Number, const char* text)
{
    t_lastError = QString::fromUtf8(text);
}

struct Profile {
    cmsHPROFILE handle = nullptr;
    explicit Profile(cmsHPROFILE h = nullptr) : handle(h) {}
    ~Profile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
};

QByteArray fingerprint(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

bool nearXyz(const cmsCIEXYZ* a, const cmsCIEXYZ* b)
{
    constexpr double kClose = 0.002;
    return a && b && std::abs(a->X - b->X) < kClose && std::abs(a->Y - b->Y) < kClose && std::abs(a->Z - b->Z) < kClose;
}

bool nearCurve(const cmsToneCurve* a, const cmsToneCurve* b)
{
    if (!a || !b)
        return false;
    for (int i = 0; i <= 32; ++i) {
        const float v = float(i) / 32;
        if (std::abs(cmsEvalToneCurveFloat(a, v) - cmsEvalToneCurveFloat(b, v)) > 0.002f)
            return false;
    }
    return true;
}

// Whether two RGB matrix/curve profiles give the same colours: many cameras and editors embed
// their own copy of sRGB, which needs no pass over the pixels.
bool sameMatrixShaper(cmsHPROFILE a, cmsHPROFILE b)
{
    if (cmsGetColorSpace(a) != cmsSigRgbData || cmsGetColorSpace(b) != cmsSigRgbData || !cmsIsMatrixShaper(a)
        || !cmsIsMatrixShaper(b))
        return false;
    for (cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag})
        if (!nearXyz(static_cast<const cmsCIEXYZ*>(cmsReadTag(a, tag)),
                     static_cast<const cmsCIEXYZ*>(cmsReadTag(b, tag))))
            return false;
    for (cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag})
        if (!nearCurve(static_cast<const cmsToneCurve*>(cmsReadTag(a, tag)),
                       static_cast<const cmsToneCurve*>(cmsReadTag(b, tag))))
            return false;
    return true;
}

bool usableClass(cmsHPROFILE p)
{
    switch (cmsGetDeviceClass(p)) {
    case cmsSigInputClass:
    case cmsSigDisplayClass:
    case cmsSigOutputClass:
    case cmsSigColorSpaceClass: return true;
    default: return false;
    }
}

// One matrix/curve RGB profile to another, relative colorimetric: curves, matrix, curves. It is
// Little CMS's own arithmetic for such a pair (both sets of colorants are already adapted to
// D50), in one loop over Qt's pixels instead of its formatters' calls for each pixel: several
// times faster on a photo.
class MatrixShaper {
public:
    static std::unique_ptr<MatrixShaper> make(cmsHPROFILE in, cmsHPROFILE out);
    void apply(uchar* row, int width) const;

private:
    static constexpr int kBits = 14;
    static constexpr qint32 kOne = 1 << kBits;
    // The matrix's scale: with linear light at kOne, three products of entries up to 8 stay in
    // 32 bits.
    static constexpr int kMatrixBits = 12;
    qint32 m_linear[3][256];       // each channel's 8-bit sample as linear light, 0..kOne
    qint32 m_matrix[3][3];         // output linear from input linear, 1 << kMatrixBits for 1
    quint8 m_encode[3][kOne + 1];  // output linear light to the output's 8-bit sample
};

bool colorants(cmsHPROFILE p, double m[3][3])
{
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(p, tags[c]));
        if (!xyz)
            return false;
        m[0][c] = xyz->X;
        m[1][c] = xyz->Y;
        m[2][c] = xyz->Z;
    }
    return true;
}

bool inverted(const double m[3][3], double inv[3][3])
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::abs(det) < 1e-9)
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The cofactor of (c, r), transposed.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return true;
}

std::unique_ptr<MatrixShaper> MatrixShaper::make(cmsHPROFILE in, cmsHPROFILE out)
{
    if (cmsGetColorSpace(in) != cmsSigRgbData || cmsGetColorSpace(out) != cmsSigRgbData || !cmsIsMatrixShaper(in)
        || !cmsIsMatrixShaper(out))
        return nullptr;
    double a[3][3], b[3][3], bInv[3][3];
    if (!colorants(in, a) || !colorants(out, b) || !inverted(b, bInv))
        return nullptr;
    auto s = std::make_unique<MatrixShaper>();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double v = bInv[r][0] * a[0][c] + bInv[r][1] * a[1][c] + bInv[r][2] * a[2][c];
            if (std::abs(v) >= 8)
                return nullptr;
            s->m_matrix[r][c] = qint32(std::lround(v * (1 << kMatrixBits)));
        }
    const cmsTagSignature trc[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(in, trc[c]));
        const auto* outCurve = static_cast<const cmsToneCurve*>(cmsReadTag(out, trc[c]));
        if (!curve || !outCurve)
            return nullptr;
        // A black above zero is what black-point compensation would move: left to Little CMS.
        if (cmsEvalToneCurveFloat(curve, 0) > 0.0005f || cmsEvalToneCurveFloat(outCurve, 0) > 0.0005f)
            return nullptr;
        for (int v = 0; v < 256; ++v)
            s->m_linear[c][v] = qBound(0, int(std::lround(cmsEvalToneCurveFloat(curve, float(v) / 255) * kOne)), kOne);
        cmsToneCurve* reverse = cmsReverseToneCurve(outCurve);
        if (!reverse)
            return nullptr;
        for (int i = 0; i <= kOne; ++i)
            s->m_encode[c][i] =
                quint8(qBound(0, int(std::lround(cmsEvalToneCurveFloat(reverse, float(i) / kOne) * 255)), 255));
        cmsFreeToneCurve(reverse);
    }
    return s;
}

void MatrixShaper::apply(uchar* row, int width) const
{
    auto* p = reinterpret_cast<QRgb*>(row);
    constexpr qint32 kHalf = 1 << (kMatrixBits - 1);
    const auto channel = [this](int c, qint32 r, qint32 g, qint32 b) {
        const qint32 v = (m_matrix[c][0] * r + m_matrix[c][1] * g + m_matrix[c][2] * b + kHalf) >> kMatrixBits;
        return quint32(m_encode[c][v < 0 ? 0 : v > kOne ? kOne : v]);
    };
    for (int x = 0; x < width; ++x) {
        const QRgb v = p[x];
        const qint32 r = m_linear[0][qRed(v)], g = m_linear[1][qGreen(v)], b = m_linear[2][qBlue(v)];
        p[x] = (v & 0xff000000u) | channel(0, r, g, b) << 16 | channel(1, r, g, b) << 8 | channel(2, r, g, b);
    }
}

}  // namespace

struct ColourConversion::Transform {
    cmsHTRANSFORM handle = nullptr;
    std::unique_ptr<MatrixShaper> fast;  // for a pair of matrix/curve RGB profiles
    bool opaque = false;                 // CMYK in: the fourth byte held black ink
    ~Transform()
    {
        if (handle)
            cmsDeleteTransform(handle);
    }
};

ColourOutput ColourOutput::fromIcc(const QByteArray& icc)
{
    ColourOutput out;
    if (icc.isEmpty())
        return out;
    const Profile p(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!p.handle || cmsGetColorSpace(p.handle) != cmsSigRgbData || !usableClass(p.handle)) {
        qCWarning(lcPictures) << "display colour profile ignored: not an RGB profile Little CMS reads";
        return out;
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!sameMatrixShaper(p.handle, srgb.handle))
        out.m_icc = icc;
    return out;
}

struct ColourTransforms::Impl {
    cmsContext context = nullptr;
    QMutex mutex;
    struct Entry {
        QByteArray key;
        std::shared_ptr<const ColourConversion::Transform> transform;
        QString refused;  // why the profile was left out, logged each time it is met
    };
    QList<Entry> entries;  // the most recently used last
    int built = 0;

    Entry make(const ColourSource& source, ColourPixels pixels, const ColourOutput& output);
};

ColourTransforms::ColourTransforms() : d(std::make_unique<Impl>())
{
    d->context = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(d->context, keepError);
}

ColourTransforms::~ColourTransforms()
{
    d->entries.clear();
    if (d->context)
        cmsDeleteContext(d->context);
}

int ColourTransforms::built() const
{
    QMutexLocker lock(&d->mutex);
    return d->built;
}

ColourTransforms::Impl::Entry ColourTransforms::Impl::make(const ColourSource& source, ColourPixels pixels,
                                                           const ColourOutput& output)
{
    Entry e;
    const bool cmyk = pixels != ColourPixels::Rgb32;
    const QByteArray icc = !source.icc.isEmpty() ? source.icc : source.tags.iccProfile();
    t_lastError.clear();
    Profile in(icc.isEmpty() ? nullptr
                             : cmsOpenProfileFromMemTHR(context, icc.constData(), cmsUInt32Number(icc.size())));
    if (!icc.isEmpty() && !in.handle)
        e.refused = QStringLiteral("unreadable (%1)").arg(t_lastError.isEmpty() ? QStringLiteral("?") : t_lastError);
    const cmsColorSpaceSignature space = in.handle ? cmsGetColorSpace(in.handle) : cmsColorSpaceSignature(0);
    const bool fits = in.handle && usableClass(in.handle)
        && (cmyk ? space == cmsSigCmykData : space == cmsSigRgbData || space == cmsSigGrayData);
    if (in.handle && !fits) {
        e.refused = cmyk ? QStringLiteral("not a CMYK profile for CMYK pixels")
                         : QStringLiteral("not an RGB or grey profile for RGB pixels");
        cmsCloseProfile(in.handle);
        in.handle = nullptr;
    }
    if (!in.handle && cmyk) {
        // Without a usable profile of its own, CMYK is read through a standard press profile.
        QFile file(colour::pressProfilePath());
        const QByteArray press = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        in.handle = press.isEmpty()
            ? nullptr
            : cmsOpenProfileFromMemTHR(context, press.constData(), cmsUInt32Number(press.size()));
    }
    if (!in.handle)
        return e;
    Profile out(output.isSrgb() ? cmsCreate_sRGBProfileTHR(context)
                                : cmsOpenProfileFromMemTHR(context, output.icc().constData(),
                                                           cmsUInt32Number(output.icc().size())));
    if (!out.handle || sameMatrixShaper(in.handle, out.handle))
        return e;

    // Lookup tables carry the maker's gamut mapping in their perceptual table; a matrix/curve
    // profile has none, and relative colorimetric keeps its colours exact.
    cmsUInt32Number intent = cmsIsMatrixShaper(in.handle) ? INTENT_RELATIVE_COLORIMETRIC : INTENT_PERCEPTUAL;
    if (!cmsIsIntentSupported(in.handle, intent, LCMS_USED_AS_INPUT))
        intent = INTENT_RELATIVE_COLORIMETRIC;
    const cmsUInt32Number inFormat = pixels == ColourPixels::Cmyk ? TYPE_CMYK_8
        : pixels == ColourPixels::AdobeCmyk                       ? TYPE_CMYK_8_REV
        : cmsGetColorSpace(in.handle) == cmsSigGrayData           ? kGrey32
                                                                  : kRgb32;
    t_lastError.clear();
    cmsHTRANSFORM handle = cmsCreateTransformTHR(context, in.handle, inFormat, out.handle, kRgb32, intent,
                                                 cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
    ++built;
    if (!handle) {
        e.refused = QStringLiteral("no transform (%1)").arg(t_lastError.isEmpty() ? QStringLiteral("?") : t_lastError);
        return e;
    }
    auto t = std::make_shared<ColourConversion::Transform>();
    t->handle = handle;
    if (pixels == ColourPixels::Rgb32 && intent == INTENT_RELATIVE_COLORIMETRIC)
        t->fast = MatrixShaper::make(in.handle, out.handle);
    t->opaque = cmyk;
    e.transform = std::move(t);
    return e;
}

std::shared_ptr<const ColourConversion::Transform>
ColourTransforms::find(const ColourSource& source, ColourPixels pixels, const ColourOutput& output)
{
    if (source.saysNothing() && pixels == ColourPixels::Rgb32)
        return nullptr;
    const QByteArray icc = !source.icc.isEmpty() ? source.icc : source.tags.iccProfile();
    const QByteArray key = QByteArray(1, char('0' + int(pixels))) + fingerprint(icc) + fingerprint(output.icc());
    Impl::Entry found;
    {
        QMutexLocker lock(&d->mutex);
        for (qsizetype i = 0; i < d->entries.size(); ++i) {
            if (d->entries[i].key == key) {
                d->entries.move(i, d->entries.size() - 1);
                found = d->entries.last();
                break;
            }
        }
        // Built under the lock: two decodes of one camera's pictures must not read its profile twice.
        if (found.key.isEmpty()) {
            found = d->make(source, pixels, output);
            found.key = key;
            d->entries.append(found);
            if (d->entries.size() > kKept)
                d->entries.removeFirst();
        }
    }
    if (!found.refused.isEmpty())
        qCWarning(lcPictures).noquote() << "colour profile ignored:" << found.refused;
    return found.transform;
}

namespace {
ColourTransforms& programTransforms()
{
    // The transforms are a cache of what Little CMS made of each profile, shared by every decode
    // thread like the library's own state.
    static ColourTransforms transforms;
    return transforms;
}
}  // namespace

ColourConversion ColourConversion::of(const ColourSource& source, ColourPixels pixels, const ColourOutput& output)
{
    return of(programTransforms(), source, pixels, output);
}

ColourConversion ColourConversion::of(ColourTransforms& transforms, const ColourSource& source, ColourPixels pixels,
                                      const ColourOutput& output)
{
    return ColourConversion(transforms.find(source, pixels, output));
}

void ColourConversion::applyRows(uchar* first, qsizetype stride, int width, int rows) const
{
    if (!m_transform || width <= 0 || rows <= 0)
        return;
    if (m_transform->fast) {
        for (int y = 0; y < rows; ++y)
            m_transform->fast->apply(first + y * stride, width);
        return;
    }
    cmsDoTransformLineStride(m_transform->handle, first, first, cmsUInt32Number(width), cmsUInt32Number(rows),
                             cmsUInt32Number(stride), cmsUInt32Number(stride), 0, 0);
    if (!m_transform->opaque)
        return;
    for (int y = 0; y < rows; ++y) {
        auto* p = reinterpret_cast<QRgb*>(first + y * stride);
        for (int x = 0; x < width; ++x)
            p[x] |= 0xff000000u;
    }
}

void ColourConversion::apply(QImage& image) const
{
    if (!m_transform || image.isNull())
        return;
    Q_ASSERT(image.depth() == 32);
    applyRows(image.bits(), image.bytesPerLine(), image.width(), image.height());
}

namespace colour {

QString pressProfilePath()
{
    return QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
}

QByteArray srgbProfile()
{
    const Profile p(cmsCreate_sRGBProfile());
    cmsUInt32Number size = 0;
    if (!p.handle || !cmsSaveProfileToMem(p.handle, nullptr, &size))
        return QByteArray();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(p.handle, bytes.data(), &size))
        return QByteArray();
    return bytes;
}

}  // namespace colour
