// Colour accuracy and cost. Modes:
//   profile <p3|prophoto|table> <out.icc>    a profile written with lcms2
//   embed <in.jpg> <profile.icc> <out.jpg>   the same JPEG data with the profile in APP2 segments
//   png <in.jpg> <gamma> <out.png> [wx wy rx ry gx gy bx by]   an RGB PNG with gAMA (and cHRM)
//   devices <file> <samples> <prefix>        the file's own samples at a grid of points, as
//       transicc reads them (<prefix>.in), the profile they are in (<prefix>.icc, from the file or
//       from its PNG tags) and the intent to ask for; prints "<intent> <kind>"
//   compare <file> <samples> <transicc output>   our sRGB at the same points against transicc's:
//       prints "mean max" CIEDE2000
//   time <with.jpg> <without.jpg> <runs>     median decode ms of each, interleaved, wall and
//       processor: "with without with_cpu without_cpu"
#include "BenchTiming.h"
#include "pictures/Pictures.h"
#include "support/ColourFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>

namespace {

// Prints the reason with the program's prefix and returns 1, so callers can return it straight as
// the exit status.
int fail(const char* why)
{
    std::fprintf(stderr, "bench_colour: %s\n", why);
    return 1;
}

// A file that cannot be opened yields an empty array rather than an error; for a CMYK file without
// a system profile, devices then falls back to sRGB.
QByteArray readAll(const char* path)
{
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opens and every byte is written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file's samples without any colour conversion, 3 or 4 bytes a pixel.
struct Device {
    int width = 0, height = 0, channels = 0;  // 1 grey, 3 RGB, 4 CMYK (inks, 0 = none)
    std::vector<quint8> samples;
    QByteArray icc;
    // Stays 0 unless the PNG has a gAMA chunk; devices builds a profile from the tags only when it
    // is above 0.
    double gamma = 0;
    // White point x and y, then red, green and blue x and y pairs, in the order png_get_cHRM fills
    // them and tagsProfile reads them.
    double chrm[8]{};
    bool hasChrm = false;
};

bool readJpeg(const QByteArray& bytes, Device* d)
{
    // With libjpeg's standard error manager a fatal decoding error exits the process, so readJpeg
    // only ever returns true.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    // APP2 markers have to be kept before the header is read, or jpeg_read_icc_profile finds no
    // profile.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&info, &icc, &length))
        d->icc = QByteArray(reinterpret_cast<const char*>(icc), int(length));
    // Freeing a null pointer does nothing, so this holds whether or not a profile was found.
    std::free(icc);
    // YCCK is decoded to CMYK by asking for JCS_CMYK; one-component files stay grey and everything
    // else becomes RGB.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // CMYK written with an Adobe marker stores inverted inks; the samples are flipped back after
    // decoding so that 0 means no ink.
    const bool inverted = info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    d->width = int(info.output_width);
    d->height = int(info.output_height);
    d->channels = info.output_components;
    // One contiguous buffer whose rows lie width times channels bytes apart; each scanline is read
    // straight into its row.
    d->samples.resize(size_t(d->width) * d->height * d->channels);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = d->samples.data() + size_t(info.output_scanline) * d->width * d->channels;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (cmyk && inverted)
        for (quint8& s : d->samples)
            s = quint8(255 - s);
    return true;
}

bool readPng(const QByteArray& bytes, Device* d)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const QByteArray* bytes;
        qsizetype at;
    } source{&bytes, 0};
    // A captureless lambda converts to libpng's function pointer; the read position lives in
    // source, handed over as the io pointer.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::memcpy(out, s->bytes->constData() + s->at, n);
        s->at += qsizetype(n);
    });
    png_read_info(png, info);
    // The gamma and chromaticities are read from the header before any transform is set.
    if (png_get_valid(png, info, PNG_INFO_gAMA))
        png_get_gAMA(png, info, &d->gamma);
    if (png_get_valid(png, info, PNG_INFO_cHRM)) {
        d->hasChrm = true;
        png_get_cHRM(png, info, &d->chrm[0], &d->chrm[1], &d->chrm[2], &d->chrm[3], &d->chrm[4], &d->chrm[5],
                     &d->chrm[6], &d->chrm[7]);
    }
    // Palette and low-bit grey expand to 8 bits, 16-bit samples drop to 8, alpha is removed and
    // grey becomes RGB, so every PNG lands as 3 bytes a pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // The transforms show in the reported sizes only after this update.
    png_read_update_info(png, info);
    d->width = int(png_get_image_width(png, info));
    d->height = int(png_get_image_height(png, info));
    d->channels = 3;
    d->samples.resize(size_t(d->width) * d->height * 3);
    std::vector<png_bytep> rows(size_t(d->height));
    for (int y = 0; y < d->height; ++y)
        rows[size_t(y)] = d->samples.data() + size_t(y) * d->width * 3;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The PNG tags as lcms2 builds a profile of them.
QByteArray tagsProfile(const Device& d)
{
    // Without cHRM the white point and primaries fall back to the sRGB values.
    const double w[2] = {d.hasChrm ? d.chrm[0] : 0.3127, d.hasChrm ? d.chrm[1] : 0.3290};
    const double srgb[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const double* p = d.hasChrm ? d.chrm + 2 : srgb;
    cmsCIExyY white{w[0], w[1], 1};
    cmsCIExyYTRIPLE primaries{{p[0], p[1], 1}, {p[2], p[3], 1}, {p[4], p[5], 1}};
    // The PNG gamma is the encoding exponent, so the curve takes its inverse: a gAMA of 0.45455
    // gives a curve of about 2.2.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1 / d.gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // lcms2 copies the curves into the profile, so the one curve shared by all three channels can
    // be freed at once.
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // The first call only measures the size; the second writes into a buffer of exactly that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::vector<QPoint> grid(int width, int height, int samples)
{
    std::vector<QPoint> points;
    // side is the floor of the square root, so 10 samples give a 3 by 3 grid of 9 points, and
    // fewer than 1 still give one point.
    const int side = std::max(1, int(std::sqrt(double(samples))));
    // Points sit at cell centres: a width of 300 and a side of 3 give x = 50, 150 and 250.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            points.emplace_back((2 * i + 1) * width / (2 * side), (2 * j + 1) * height / (2 * side));
    return points;
}

int devices(const char* file, int samples, const QString& prefix)
{
    const QByteArray bytes = readAll(file);
    Device d;
    // A PNG signature picks libpng; any other bytes go to libjpeg.
    if (bytes.startsWith("\x89PNG") ? !readPng(bytes, &d) : !readJpeg(bytes, &d))
        return fail("unreadable");
    // The first profile found wins: the embedded ICC, then one built from gAMA and cHRM, then the
    // system CMYK profile for four-channel files, then sRGB.
    QByteArray icc = d.icc;
    if (icc.isEmpty() && d.gamma > 0)
        icc = tagsProfile(d);
    if (icc.isEmpty() && d.channels == 4)
        icc = readAll("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    cmsHPROFILE profile =
        icc.isEmpty() ? cmsCreate_sRGBProfile() : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile)
        return fail("profile unreadable");
    // Matrix-shaper profiles get relative colorimetric and table-based ones perceptual; this
    // intent is printed for the transicc run.
    const int intent = cmsIsMatrixShaper(profile) ? INTENT_RELATIVE_COLORIMETRIC : INTENT_PERCEPTUAL;
    cmsCloseProfile(profile);
    // With no profile nothing is written to the .icc file, and the printed kind says srgb.
    if (!icc.isEmpty() && !writeAll(prefix + ".icc", icc))
        return fail("cannot write the profile");
    QFile in(prefix + ".in");
    if (!in.open(QIODevice::WriteOnly))
        return fail("cannot write the samples");
    QTextStream out(&in);
    for (const QPoint p : grid(d.width, d.height, samples)) {
        const quint8* s = d.samples.data() + (size_t(p.y()) * d.width + p.x()) * d.channels;
        // CMYK samples are written as ink percentages, 255 becoming 100; grey and RGB samples stay
        // 0 to 255.
        for (int c = 0; c < d.channels; ++c)
            out << (d.channels == 4 ? double(s[c]) * 100 / 255 : double(s[c])) << (c + 1 < d.channels ? ' ' : '\n');
    }
    std::printf("%d %s\n", intent, icc.isEmpty() ? "srgb" : "profile");
    return 0;
}

int compare(const char* file, const char* reference, int samples)
{
    // Our decode is sampled on the same grid as devices used, so both runs must be given the same
    // sample count.
    const auto picture = LoadPicture(QString::fromLocal8Bit(file));
    if (!picture)
        return fail("our decode failed");
    QFile ref(QString::fromLocal8Bit(reference));
    if (!ref.open(QIODevice::ReadOnly))
        return fail("no reference");
    std::vector<QRgb> wanted;
    while (!ref.atEnd()) {
        // Lines that are not exactly three numbers, such as blank lines, are skipped.
        const QList<QByteArray> fields = ref.readLine().simplified().split(' ');
        bool ok = fields.size() == 3;
        double v[3] = {0, 0, 0};
        for (int i = 0; ok && i < 3; ++i)
            v[i] = fields[i].toDouble(&ok);
        // Reference values are rounded and clamped to 0..255 before they are compared.
        if (ok)
            wanted.push_back(qRgb(qBound(0, int(std::lround(v[0])), 255), qBound(0, int(std::lround(v[1])), 255),
                                  qBound(0, int(std::lround(v[2])), 255)));
    }
    const std::vector<QPoint> points = grid(picture->width(), picture->height(), samples);
    if (wanted.size() != points.size())
        return fail("the reference has another number of samples");
    double sum = 0, most = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The printed figures are the mean and the largest of these differences over all the
        // points.
        const double d = colourfixtures::deltaE(picture->pixel(points[i]), wanted[i]);
        sum += d;
        most = std::max(most, d);
    }
    std::printf("%.3f %.3f\n", sum / double(points.size()), most);
    return 0;
}

// The file's JPEG data with `icc` in APP2 ICC_PROFILE segments right after SOI.
QByteArray embedded(const QByteArray& jpeg, const QByteArray& icc)
{
    // The most an APP2 segment holds: its 16-bit length counts 2 length bytes, the 12-byte
    // identifier and 2 sequence bytes, and 65519 + 16 = 65535.
    constexpr int kChunk = 65519;
    // Rounded up: a 70000-byte profile needs 2 segments, the second holding 4481 bytes.
    const int count = int((icc.size() + kChunk - 1) / kChunk);
    // The first two bytes, the SOI marker, stay in front; the segments follow them and the rest of
    // the file comes after.
    QByteArray out = jpeg.left(2);
    for (int i = 0; i < count; ++i) {
        const QByteArray part = icc.mid(qsizetype(i) * kChunk, kChunk);
        const int length = 2 + 12 + 2 + int(part.size());
        out += QByteArray("\xFF\xE2", 2);
        out += char(length >> 8);
        out += char(length & 0xFF);
        out += QByteArray("ICC_PROFILE\0", 12);
        // Sequence numbers run from 1, followed by the total count, which jpeg_read_icc_profile
        // uses to put the chunks back together.
        out += char(i + 1);
        out += char(count);
        out += part;
    }
    return out + jpeg.mid(2);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? argv[1] : "";
    if (mode == "profile" && argc == 4) {
        const QByteArray which = argv[2];
        // An unknown name yields an empty profile, reported as no such profile.
        const QByteArray icc = which == "p3" ? colourfixtures::displayP3()
            : which == "prophoto"            ? colourfixtures::proPhoto()
            : which == "table"               ? colourfixtures::lookupTableRgb()
                                             : QByteArray();
        return !icc.isEmpty() && writeAll(QString::fromLocal8Bit(argv[3]), icc) ? 0 : fail("no such profile");
    }
    if (mode == "embed" && argc == 5)
        return writeAll(QString::fromLocal8Bit(argv[4]), embedded(readAll(argv[2]), readAll(argv[3])))
            ? 0
            : fail("cannot write");
    // Five arguments give gAMA alone; thirteen add the eight chromaticity values for cHRM.
    if (mode == "png" && (argc == 5 || argc == 13)) {
        const auto picture = LoadPicture(QString::fromLocal8Bit(argv[2]));
        if (!picture)
            return fail("unreadable");
        // Filled only with thirteen arguments; otherwise nullptr is passed in its place.
        double chrm[8];
        for (int i = 0; argc == 13 && i < 8; ++i)
            chrm[i] = std::atof(argv[5 + i]);
        const QByteArray png = colourfixtures::png(*picture, {}, std::atof(argv[3]), argc == 13 ? chrm : nullptr);
        return writeAll(QString::fromLocal8Bit(argv[4]), png) ? 0 : fail("cannot write");
    }
    if (mode == "devices" && argc == 5)
        return devices(argv[2], std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    // The reference file is the fourth argument and the sample count the third, as in the usage
    // line.
    if (mode == "compare" && argc == 5)
        return compare(argv[2], argv[4], std::atoi(argv[3]));
    if (mode == "time" && argc == 5) {
        const QString with = QString::fromLocal8Bit(argv[2]), without = QString::fromLocal8Bit(argv[3]);
        // Wall time, and the processor time of every thread (on a busy machine the conversion's
        // own thread cannot run beside the decode, and the wall time shows it all).
        std::vector<double> a, b, ca, cb;
        // std::clock counts the processor time of the whole process, so work done on worker
        // threads during a decode is included.
        const auto cpuMs = [] { return double(std::clock()) * 1000 / CLOCKS_PER_SEC; };
        // The two files alternate within each run, so changes in machine load fall on both alike.
        for (int i = 0; i < std::atoi(argv[4]); ++i) {
            double c0 = cpuMs();
            // The decoded picture is thrown away; only the duration of the call counts.
            a.push_back(benchtiming::timeMs([&] { (void)LoadPicture(with); }));
            ca.push_back(cpuMs() - c0);
            c0 = cpuMs();
            b.push_back(benchtiming::timeMs([&] { (void)LoadPicture(without); }));
            cb.push_back(cpuMs() - c0);
        }
        std::printf("%.1f %.1f %.1f %.1f\n", benchtiming::median(a), benchtiming::median(b), benchtiming::median(ca),
                    benchtiming::median(cb));
        return 0;
    }
    std::fprintf(stderr, "usage: bench_colour profile|embed|png|devices|compare|time ... (see the source)\n");
    return 2;
}
