/*
 * Builds colour-test material with lcms2, libjpeg and libpng: ICC profiles made in memory or read
 * from disk, damaged profile bytes, patch pictures, JPEG and PNG files carrying them, and lcms2's
 * own conversions to compare decoders against. Every profile maker ends in saved(), which
 * serialises and closes the handle, so each one hands its profile over. The lookup-table profile
 * is made by sampling two P3/Lab transforms into 17-point grids. Patch pixels keep four raw bytes
 * that jpeg() and lcmsSrgb() read the same way, so one value drives both the file and the expected
 * colour.
 */
#include "support/ColourFixtures.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>

namespace colourfixtures {

namespace {

// Serialises in two passes, the first with no buffer only to learn the size. It always closes the
// handle, so callers give up ownership. A null profile or a failed write gives an empty array.
QByteArray saved(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    if (p && cmsSaveProfileToMem(p, nullptr, &size)) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(p, bytes.data(), &size))
            bytes.clear();
    }
    if (p)
        cmsCloseProfile(p);
    return bytes;
}

// The one curve serves all three channels and is freed here once the profile is built, so the
// caller's curve is consumed either way. The description tag is written only when the profile was
// made.
cmsHPROFILE rgbProfile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, cmsToneCurve* curve, const char* name)
{
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (p) {
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(description, "en", "US", name);
        cmsWriteTag(p, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
    }
    return p;
}

cmsHPROFILE openP3()
{
    // Display P3 uses sRGB's transfer curve, here given as a parametric type-4 curve with these
    // constants.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return rgbProfile({0.3127, 0.3290, 1}, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                      cmsBuildParametricToneCurve(nullptr, 4, srgbCurve), "Display P3");
}

// Callback for cmsStageSampleCLut16bit. It pushes each grid node's three 16-bit inputs through the
// transform passed as cargo, and returning TRUE keeps the sampling going.
int sampleThrough(const cmsUInt16Number in[], cmsUInt16Number out[], void* transform)
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), in, out, 1);
    return TRUE;
}

// The table has 17 nodes per axis, so 17³ = 4913 samples of `through` are taken. The pipeline is
// freed whatever happens. False means some step failed and the tag may be missing.
bool writeTable(cmsHPROFILE p, cmsTagSignature tag, cmsHTRANSFORM through)
{
    cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    // A v4 lookup table is written as curves, table, curves: identity curves on either side.
    const bool ok = pipe && table && cmsStageSampleCLut16bit(table, sampleThrough, through, 0)
        && cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr))
        && cmsPipelineInsertStage(pipe, cmsAT_END, table)
        && cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr))
        && cmsWriteTag(p, tag, pipe);
    if (pipe)
        cmsPipelineFree(pipe);
    return ok;
}

cmsHPROFILE open(const QByteArray& icc)
{
    // An empty array stands for the built-in sRGB profile; unreadable bytes give a null handle.
    return icc.isEmpty() ? cmsCreate_sRGBProfile()
                         : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
}

}  // namespace

QByteArray displayP3()
{
    return saved(openP3());
}

QByteArray proPhoto()
{
    return saved(rgbProfile({0.3457, 0.3585, 1}, {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}},
                            cmsBuildGamma(nullptr, 1.8), "ProPhoto RGB"));
}

QByteArray lookupTableRgb()
{
    // P3 serves only as the source of both tables. The written profile is a v4 display profile
    // with a Lab connection space, so a reader must run its A2B0 and B2A0 tables, not a matrix.
    cmsHPROFILE p3 = openP3();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(p3, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_16, p3, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE out = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(out, 4.3);
    cmsSetDeviceClass(out, cmsSigDisplayClass);
    cmsSetColorSpace(out, cmsSigRgbData);
    cmsSetPCS(out, cmsSigLabData);
    cmsWriteTag(out, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Display P3 in tables");
    cmsWriteTag(out, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    // B2A0 is written only when A2B0 succeeded. The transforms and the P3 and Lab profiles can be
    // released afterwards because the tables hold sampled values.
    const bool ok = writeTable(out, cmsSigAToB0Tag, toLab) && writeTable(out, cmsSigBToA0Tag, fromLab);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(p3);
    // On failure the unfinished profile is closed here, since saved() is reached only on success.
    if (!ok) {
        cmsCloseProfile(out);
        return QByteArray();
    }
    return saved(out);
}

QByteArray fromSystem(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which open() turns into sRGB.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString adobeRgbPath()
{
    return QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
}

QString greyPath()
{
    return QStringLiteral("/usr/share/color/icc/Gray.icc");
}

QByteArray broken()
{
    // Keeps the 128-byte header and the start of the tag table, so the data ends long before the
    // size field says it should.
    QByteArray head = displayP3().left(200);
    head[0] = 0x7f;  // claims far more bytes than there are
    return head;
}

QByteArray damagedTags()
{
    QByteArray bytes = displayP3();
    // Reads a big-endian 32-bit number, as ICC stores them; bytes 00 00 00 09 at 128 would give 9
    // tags.
    const auto u32 = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
            | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    // The tag count follows the header, and each 12-byte entry holds signature, offset and size.
    // Entry i's offset sits at 132 + 12·i + 4; for i = 2 it is read from byte 160. The first four
    // bytes of that tag's data, its type signature, become "junk".
    const quint32 tags = u32(128);
    for (quint32 i = 0; i < tags; ++i) {
        const quint32 offset = u32(132 + 12 * i + 4);
        bytes.replace(qsizetype(offset), 4, "junk", 4);
    }
    return bytes;
}

quint32 inks(int c, int m, int y, int k)
{
    // C lands in the top byte: inks(255, 0, 128, 0) is 0xFF008000.
    return quint32(c) << 24 | quint32(m) << 16 | quint32(y) << 8 | quint32(k);
}

QImage patches(const QList<quint32>& values)
{
    // Each value gets a 16-pixel-wide column, so three values give 48 x 16 and x = 20 picks
    // values[1]. A CMYK value's cyan rides in the alpha byte.
    QImage image(16 * int(values.size()), 16, QImage::Format_ARGB32);  // all four bytes as given
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, values[x / 16]);
    return image;
}

QByteArray jpeg(const QImage& patches, Pixels pixels, const QByteArray& icc)
{
    // jpeg_mem_dest makes libjpeg allocate the output buffer. It is copied into the QByteArray
    // before the compressor is destroyed, then released with free.
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    const bool cmyk = pixels == Pixels::Cmyk || pixels == Pixels::AdobeCmyk;
    const bool grey = pixels == Pixels::Grey;
    c.image_width = JDIMENSION(patches.width());
    c.image_height = JDIMENSION(patches.height());
    c.input_components = cmyk ? 4 : grey ? 1 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    if (cmyk)
        jpeg_set_colorspace(&c, JCS_CMYK);
    c.write_Adobe_marker = pixels == Pixels::AdobeCmyk;
    jpeg_set_quality(&c, 100, TRUE);
    // Sampling factor 1 on every component means no chroma subsampling.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    // libjpeg accepts the ICC profile only after jpeg_start_compress and before the first
    // scanline.
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    std::vector<JSAMPLE> row(size_t(patches.width()) * size_t(c.input_components));
    while (c.next_scanline < c.image_height) {
        const auto* p = reinterpret_cast<const quint32*>(patches.constScanLine(int(c.next_scanline)));
        for (int x = 0; x < patches.width(); ++x) {
            JSAMPLE* s = row.data() + x * c.input_components;
            if (cmyk) {
                for (int k = 0; k < 4; ++k) {
                    const int ink = int(p[x] >> (24 - 8 * k)) & 0xFF;
                    // AdobeCmyk files store inverted inks (ink 0 is written as 255); plain Cmyk
                    // stores them as they are.
                    s[k] = JSAMPLE(pixels == Pixels::AdobeCmyk ? 255 - ink : ink);
                }
            } else if (grey) {
                // Grey takes its level from the red byte, as in qRgb(v, v, v).
                s[0] = JSAMPLE(qRed(p[x]));
            } else {
                s[0] = JSAMPLE(qRed(p[x]));
                s[1] = JSAMPLE(qGreen(p[x]));
                s[2] = JSAMPLE(qBlue(p[x]));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

namespace {
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
void flushPng(png_structp) {}
}  // namespace

QByteArray png(const QImage& patches, const QByteArray& icc, double gamma, const double* chrm)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng long-jumps back here on any later error; the structs are then freed and an empty
    // array is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &bytes, appendPng, flushPng);
    png_set_IHDR(png, info, png_uint_32(patches.width()), png_uint_32(patches.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0)
        png_set_gAMA(png, info, gamma);
    if (chrm)
        png_set_cHRM(png, info, chrm[0], chrm[1], chrm[2], chrm[3], chrm[4], chrm[5], chrm[6], chrm[7]);
    if (!icc.isEmpty())
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
    png_write_info(png, info);
    // Three bytes per pixel: each patch's alpha byte is dropped.
    std::vector<png_byte> row(size_t(patches.width()) * 3);
    for (int y = 0; y < patches.height(); ++y) {
        for (int x = 0; x < patches.width(); ++x) {
            const QRgb p = patches.pixel(x, y);
            row[size_t(x) * 3] = png_byte(qRed(p));
            row[size_t(x) * 3 + 1] = png_byte(qGreen(p));
            row[size_t(x) * 3 + 2] = png_byte(qBlue(p));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

QRgb lcmsSrgb(const QByteArray& profile, quint32 value, Pixels pixels)
{
    return lcmsSrgb(profile, QList<quint32>{value}, pixels).first();
}

QList<QRgb> lcmsSrgb(const QByteArray& profile, const QList<quint32>& values, Pixels pixels)
{
    cmsHPROFILE in = open(profile);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Matrix/curve profiles get relative colorimetric, and table profiles such as lookupTableRgb()
    // get perceptual. NOCACHE stops lcms2 from reusing the previous pixel's result.
    const cmsUInt32Number intent = cmsIsMatrixShaper(in) ? INTENT_RELATIVE_COLORIMETRIC : INTENT_PERCEPTUAL;
    const bool cmyk = pixels == Pixels::Cmyk || pixels == Pixels::AdobeCmyk;
    const cmsUInt32Number format = cmyk ? TYPE_CMYK_8 : pixels == Pixels::Grey ? TYPE_GRAY_8 : TYPE_RGB_8;
    cmsHTRANSFORM t =
        cmsCreateTransform(in, format, srgb, TYPE_RGB_8, intent, cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
    QList<QRgb> out;
    for (const quint32 value : values) {
        quint8 device[4];
        // Inks are read top byte first (C, M, Y, K), as inks() packs them. AdobeCmyk gets the same
        // uninverted inks, since the inversion exists only in jpeg()'s file. For grey, TYPE_GRAY_8
        // reads only device[0].
        if (cmyk) {
            for (int k = 0; k < 4; ++k)
                device[k] = quint8(value >> (24 - 8 * k));
        } else {
            device[0] = quint8(qRed(value));
            device[1] = quint8(qGreen(value));
            device[2] = quint8(qBlue(value));
        }
        quint8 rgb[3] = {0, 0, 0};
        // When no transform could be made, every value comes back black.
        if (t)
            cmsDoTransform(t, device, rgb, 1);
        out.append(qRgb(rgb[0], rgb[1], rgb[2]));
    }
    if (t)
        cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(in);
    return out;
}

QRgb lcmsFromSrgb(QRgb srgb, const QByteArray& profile)
{
    cmsHPROFILE in = cmsCreate_sRGBProfile();
    cmsHPROFILE out = open(profile);
    // Always relative colorimetric into 8-bit RGB, so `profile` must be an RGB one; a failed
    // transform gives black.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
    const quint8 device[3] = {quint8(qRed(srgb)), quint8(qGreen(srgb)), quint8(qBlue(srgb))};
    quint8 rgb[3] = {0, 0, 0};
    if (t) {
        cmsDoTransform(t, device, rgb, 1);
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(out);
    cmsCloseProfile(in);
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

double deltaE(QRgb a, QRgb b)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Both colours go through one call as two pixels and come out as Lab doubles against D50, the
    // default white of a Lab profile made without one.
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    const quint8 rgb[6] = {quint8(qRed(a)), quint8(qGreen(a)), quint8(qBlue(a)),
                           quint8(qRed(b)), quint8(qGreen(b)), quint8(qBlue(b))};
    cmsCIELab labs[2]{};
    cmsDoTransform(t, rgb, labs, 2);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    // kL, kC and kH are all 1, which is the plain CIEDE2000 formula.
    return cmsCIE2000DeltaE(&labs[0], &labs[1], 1, 1, 1);
}

}  // namespace colourfixtures
