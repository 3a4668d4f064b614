// HEIC/HEIF, AVIF and JPEG XL through the picture loader, from files made at test time by the
// formats' own encoders (heif-enc, avifenc, cjxl) or, where no tool writes what is needed, by
// libheif's encoder.
#include "pictures/DecodeBudget.h"
#include "pictures/Pictures.h"
#include "support/FixtureTools.h"
#include "support/HeifBuilder.h"
#include "support/PictureFixtures.h"

#include <jxl/decode_cxx.h>
#include <jxl/encode_cxx.h>
#include <libheif/heif.h>

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <QtTest>

namespace {

// Four grey levels with a black marker at (0,0): HEVC's lossless mode through heif-enc keeps
// greys exactly but not every colour (it still passes through YCbCr).
QImage greyQuadrants(int width, int height)
{
    QImage image = fixtures::quadrants(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int g = qGray(image.pixel(x, y));
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

// The same picture with an alpha channel: one half-transparent and one clear pixel.
QImage withAlpha(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    image.setPixel(1, 0, qRgba(255, 0, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    return image;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

// The first pixel where `got` differs from `expected` by more than `tolerance`, as text; empty
// when the pictures agree.
QString firstDifference(const QImage& got, const QImage& expected, int tolerance)
{
    if (got.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (!near(got.pixel(x, y), expected.pixel(x, y), tolerance))
                return QStringLiteral("(%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return QString();
}

// A lossless HEIC of `image` with the orientation (EXIF numbering) libheif turns into irot/imir
// properties and an nclx colour box of the given primaries and transfer; heif-enc writes
// neither. The RGB matrix keeps every colour exact.
bool writeHeif(const QImage& image, heif_orientation orientation, const QString& path, QString* why,
               heif_color_primaries primaries = heif_color_primaries_ITU_R_BT_709_5,
               heif_transfer_characteristics transfer = heif_transfer_characteristic_IEC_61966_2_1)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* picture = nullptr;
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    heif_encoding_options* options = heif_encoding_options_alloc();
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok
        && heif_encoder_set_lossless(encoder, 1).code == heif_error_Ok
        && heif_encoder_set_parameter_string(encoder, "chroma", "444").code == heif_error_Ok
        && heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture).code
            == heif_error_Ok
        && heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
        nclx->color_primaries = primaries;
        nclx->transfer_characteristics = transfer;
        nclx->full_range_flag = 1;
        options->image_orientation = orientation;
        options->output_nclx_profile = nclx;
        options->macOS_compatibility_workaround_no_nclx_profile = 0;  // else the nclx box is left out
        ok = heif_image_set_nclx_color_profile(picture, nclx).code == heif_error_Ok
            && heif_context_encode_image(context, picture, encoder, options, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    if (picture)
        heif_image_release(picture);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    if (!ok && why)
        *why = QStringLiteral("libheif could not write %1").arg(path);
    return ok;
}

// A lossless JPEG XL of `image` written through libjxl's encoder, for what cjxl 0.7 does not
// write: a black (K) extra channel, as a CMYK picture carries.
QByteArray jxlThroughEncoder(const QImage& image, bool blackChannel)
{
    const bool premultiplied = false;  // libjxl 0.7's encoder cannot write associated alpha
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(alpha ? (premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888)
                                    : QImage::Format_RGB888);
    JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(image.width());
    info.ysize = uint32_t(image.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.num_extra_channels = (alpha ? 1 : 0) + (blackChannel ? 1 : 0);
    info.alpha_bits = alpha ? 8 : 0;
    info.alpha_premultiplied = premultiplied ? JXL_TRUE : JXL_FALSE;
    info.uses_original_profile = JXL_TRUE;
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    if (JxlEncoderSetCodestreamLevel(encoder.get(), blackChannel ? 10 : 5) != JXL_ENC_SUCCESS
        || JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS
        || JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS)
        return QByteArray();
    const uint32_t blackIndex = alpha ? 1 : 0;
    if (alpha) {  // libjxl 0.7 takes premultiplication from the channel, not the basic info
        JxlExtraChannelInfo channel;
        JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_ALPHA, &channel);
        channel.bits_per_sample = 8;
        channel.alpha_premultiplied = info.alpha_premultiplied;
        if (JxlEncoderSetExtraChannelInfo(encoder.get(), 0, &channel) != JXL_ENC_SUCCESS)
            return QByteArray();
    }
    if (blackChannel) {
        JxlExtraChannelInfo black;
        JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_BLACK, &black);
        black.bits_per_sample = 8;
        if (JxlEncoderSetExtraChannelInfo(encoder.get(), blackIndex, &black) != JXL_ENC_SUCCESS)
            return QByteArray();
    }
    JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(frame, JXL_TRUE);
    const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QByteArray packed;
    for (int y = 0; y < pixels.height(); ++y)
        packed += QByteArray(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                             pixels.width() * int(format.num_channels));
    const JxlPixelFormat one{1, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const QByteArray ink(image.width() * image.height(), char(60));
    if (JxlEncoderAddImageFrame(frame, &format, packed.constData(), size_t(packed.size())) != JXL_ENC_SUCCESS
        || (blackChannel
            && JxlEncoderSetExtraChannelBuffer(frame, &one, ink.constData(), size_t(ink.size()), blackIndex)
                != JXL_ENC_SUCCESS))
        return QByteArray();
    JxlEncoderCloseInput(encoder.get());
    QByteArray out(4096, '\0');
    uint8_t* next = reinterpret_cast<uint8_t*>(out.data());
    size_t avail = size_t(out.size());
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    while ((status = JxlEncoderProcessOutput(encoder.get(), &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const qsizetype used = qsizetype(next - reinterpret_cast<uint8_t*>(out.data()));
        out.resize(out.size() * 2);
        next = reinterpret_cast<uint8_t*>(out.data()) + used;
        avail = size_t(out.size() - used);
    }
    if (status != JXL_ENC_SUCCESS)
        return QByteArray();
    out.truncate(qsizetype(next - reinterpret_cast<uint8_t*>(out.data())));
    return out;
}

// The bits of a JPEG XL codestream in reading order (least significant first in each byte).
QList<bool> jxlBits(const QByteArray& bytes)
{
    QList<bool> bits;
    for (const char c : bytes)
        for (int i = 0; i < 8; ++i)
            bits << bool((uchar(c) >> i) & 1);
    return bits;
}

QByteArray jxlBytes(QList<bool> bits)
{
    while (bits.size() % 8)
        bits << false;
    QByteArray bytes(bits.size() / 8, '\0');
    for (qsizetype i = 0; i < bits.size(); ++i)
        if (bits[i])
            bytes[i / 8] = char(uchar(bytes[i / 8]) | (1 << (i % 8)));
    return bytes;
}

// Whether libjxl decodes `bytes` whole and reads its alpha as premultiplied.
bool decodesWithAssociatedAlpha(const QByteArray& bytes)
{
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))
            != JXL_DEC_SUCCESS)
        return false;
    JxlDecoderCloseInput(decoder.get());
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QByteArray pixels;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS || !info.alpha_premultiplied)
                return false;
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS)
                return false;
            pixels.resize(qsizetype(size));
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), size) != JXL_DEC_SUCCESS)
                return false;
            break;
        }
        case JXL_DEC_FULL_IMAGE: return true;
        default: return false;
        }
    }
}

// cjxl's lossless `rgba` file of a picture, rewritten to say its alpha is premultiplied (no
// tool or encoder of libjxl 0.7 writes that): the alpha channel's description, one "all
// default" bit found against `rgb` (the same picture without alpha), becomes the full fields
// with alpha_associated set, and the header is padded to its byte again. Which bit ends the
// header is found by trying, each candidate checked with libjxl's decoder. Empty when none fits.
QByteArray withAssociatedAlpha(const QByteArray& rgba, const QByteArray& rgb)
{
    const QList<bool> bits = jxlBits(rgba);
    const QList<bool> plain = jxlBits(rgb);
    qsizetype differ = 0;
    while (differ < qMin(bits.size(), plain.size()) && bits[differ] == plain[differ])
        ++differ;
    // The extra channel count's selector (2 bits) is where the two differ; the alpha channel's
    // all-default bit follows it.
    const qsizetype at = differ + 2;
    if (at >= bits.size() || !bits[at])
        return QByteArray();
    // all_default 0, type alpha (00), 8-bit integer samples (0, 00), dim_shift 0 (00), no name
    // (00), alpha_associated 1.
    const QList<bool> fields{false, false, false, false, false, false, false, false, false, false, true};
    for (qsizetype end = (at / 8 + 1) * 8; end <= qMin<qsizetype>(bits.size(), 1024); end += 8)
        for (int pad = 0; pad < 8; ++pad) {
            const QList<bool> tail = bits.mid(end - pad, pad);
            if (tail.contains(true))
                break;
            const QList<bool> header = bits.mid(0, at) + fields + bits.mid(at + 1, end - pad - at - 1);
            const QByteArray candidate = jxlBytes(header) + rgba.mid(end / 8);
            if (decodesWithAssociatedAlpha(candidate))
                return candidate;
        }
    return QByteArray();
}

// Rewrites the first `type` box's 32-bit fields from `field` on; false when there is none.
bool rewriteFields(QByteArray& bytes, const QByteArray& type, int field, const QList<qint32>& values)
{
    const qsizetype at = bytes.indexOf(type);
    if (at < 4 || at + 4 + 4 * (field + values.size()) > bytes.size())
        return false;
    for (int i = 0; i < values.size(); ++i)
        qToBigEndian<qint32>(values[i], bytes.data() + at + 4 + 4 * (field + i));
    return true;
}

// 16-bit grey levels whose nearest 10-bit values (3, 7, 512, 1023) reduce to 1, 2, 128 and 255
// when rounded; dropping the low bits instead gives 0, 1, 128, 255.
const QList<quint16> kDeepLevels{3 << 6, 7 << 6, 512 << 6, 1023 << 6};
const QList<int> kDeepExpected{1, 2, 128, 255};

}  // namespace

class HeifAvifJxlTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes `image` as a PNG and runs `program` with `args`, where "in" and "out" stand for
    // that PNG and for `output`.
    void encode(const QImage& image, const QString& program, const QStringList& args, const QString& output)
    {
        const QString png = path(output + ".png");
        QVERIFY(image.save(png, "png"));
        QStringList filled;
        for (const QString& a : args)
            filled << (a == "in" ? png : a == "out" ? path(output) : a);
        QString why;
        QVERIFY2(fixtures::runTool(program, filled, &why), qPrintable(why));
    }

private slots:
    void naturalSizeAndExactPixels_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QString>("file");
        const QImage colours = fixtures::quadrants(9, 7);  // odd sizes: no chroma pair to lean on
        QTest::newRow("heic") << "heif-enc" << QStringList{"-L", "-p", "chroma=444", "in", "-o", "out"}
                              << greyQuadrants(9, 7) << "lossless.heic";
        QTest::newRow("avif") << "avifenc" << QStringList{"-l", "in", "out"} << colours << "lossless.avif";
        QTest::newRow("avif alpha") << "avifenc" << QStringList{"-l", "in", "out"} << withAlpha(colours)
                                    << "alpha.avif";
        QTest::newRow("jxl") << "cjxl" << QStringList{"-d", "0", "in", "out"} << colours << "lossless.jxl";
        QTest::newRow("jxl alpha") << "cjxl" << QStringList{"-d", "0", "in", "out"} << withAlpha(colours)
                                   << "alpha.jxl";
    }

    void naturalSizeAndExactPixels()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QImage, source);
        QFETCH(QString, file);
        encode(source, program, args, file);

        const auto picture = LoadPicture(path(file));
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        const QString diff = firstDifference(*picture, source, 0);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(picture->format(), source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);

        // The small drawing's way in tells the same natural size.
        QSize natural;
        const auto reduced = LoadPictureReduced(path(file), &natural, [](QSize) { return QSize(2, 2); });
        QVERIFY(reduced.ok());
        QCOMPARE(natural, source.size());
        // And the clipboard's way in, from bytes, reads them by content.
        QCOMPARE(LoadPictureData(readAll(path(file))).valueOr(QImage()), *picture);
    }

    void orientationIsApplied_data()
    {
        QTest::addColumn<QString>("program");  // empty: written through libheif
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("heifOrientation");
        QTest::addColumn<QTransform>("turn");
        QTest::addColumn<int>("mirror");  // 0 none, 1 left-right, 2 top-bottom; after the turn
        const QStringList avif{"-l", "in", "out"};
        QTest::newRow("avif irot 1") << "avifenc" << QStringList{"--irot", "1"} + avif << 0 << QTransform().rotate(-90)
                                     << 0;  // a quarter anti-clockwise
        QTest::newRow("avif irot 2") << "avifenc" << QStringList{"--irot", "2"} + avif << 0 << QTransform().rotate(180)
                                     << 0;
        QTest::newRow("avif imir 0") << "avifenc" << QStringList{"--imir", "0"} + avif << 0 << QTransform() << 2;
        QTest::newRow("avif imir 1") << "avifenc" << QStringList{"--imir", "1"} + avif << 0 << QTransform() << 1;
        QTest::newRow("avif irot 3 imir 1")
            << "avifenc" << QStringList{"--irot", "3", "--imir", "1"} + avif << 0 << QTransform().rotate(90) << 1;
        QTest::newRow("heic turned") << "" << QStringList() << int(heif_orientation_rotate_90_cw)
                                     << QTransform().rotate(90) << 0;
        QTest::newRow("heic mirrored") << "" << QStringList() << int(heif_orientation_flip_horizontally) << QTransform()
                                       << 1;
    }

    void orientationIsApplied()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, heifOrientation);
        QFETCH(QTransform, turn);
        QFETCH(int, mirror);
        const QImage source = fixtures::quadrants(10, 6);
        const QString file = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')
            + (program.isEmpty() ? QStringLiteral(".heic") : QStringLiteral(".avif"));
        if (program.isEmpty()) {
            QString why;
            QVERIFY2(writeHeif(source, heif_orientation(heifOrientation), path(file), &why), qPrintable(why));
        } else {
            encode(source, program, args, file);
        }
        QImage expected = source.transformed(turn);
        if (mirror)
            expected = expected.mirrored(mirror == 1, mirror == 2);

        const auto picture = LoadPicture(path(file));
        QVERIFY(picture.ok());
        const QString diff = firstDifference(*picture, expected, 0);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QSize natural;
        QVERIFY(LoadPictureReduced(path(file), &natural, [](QSize) { return QSize(1, 1); }).ok());
        QCOMPARE(natural, expected.size());
    }

    // cjxl keeps a JPEG's EXIF orientation as the codestream's own; the picture stands upright
    // as the JPEG does.
    void jxlFromTurnedJpegStandsUpright()
    {
        const QImage source = fixtures::quadrants(16, 8);
        QVERIFY(fixtures::save(source, path("plain.jpg"), "jpeg"));
        QVERIFY(fixtures::writeFile(path("turned.jpg"), fixtures::withExifOrientation(readAll(path("plain.jpg")), 6)));
        QString why;
        QVERIFY2(fixtures::runTool("cjxl", {path("turned.jpg"), path("turned.jxl")}, &why), qPrintable(why));
        const auto jpeg = LoadPicture(path("turned.jpg"));
        const auto jxl = LoadPicture(path("turned.jxl"));
        QVERIFY(jpeg.ok() && jxl.ok());
        QCOMPARE(jxl->size(), QSize(8, 16));
        // Two decoders of the same coefficients, which smooth the chroma edges differently.
        const QString diff = firstDifference(*jxl, *jpeg, 24);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void deepPicturesRoundToEightBits_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("heic 10-bit") << "heif-enc"
                                     << QStringList{"-L", "-p", "chroma=444", "-b", "10", "in", "-o", "out"}
                                     << "deep.heic";
        QTest::newRow("avif 10-bit") << "avifenc" << QStringList{"-l", "-d", "10", "in", "out"} << "deep.avif";
        QTest::newRow("avif 12-bit") << "avifenc" << QStringList{"-l", "-d", "12", "in", "out"} << "deep12.avif";
        QTest::newRow("jxl 16-bit") << "cjxl" << QStringList{"-d", "0", "in", "out"} << "deep.jxl";
    }

    void deepPicturesRoundToEightBits()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QImage deep(kDeepLevels.size(), 2, QImage::Format_RGBX64);
        for (int y = 0; y < deep.height(); ++y)
            for (int x = 0; x < deep.width(); ++x)
                deep.setPixelColor(x, y, QColor::fromRgba64(kDeepLevels[x], kDeepLevels[x], kDeepLevels[x]));
        encode(deep, program, args, file);

        const auto picture = LoadPicture(path(file));
        QVERIFY(picture.ok());
        QCOMPARE(picture->size(), deep.size());
        for (int x = 0; x < deep.width(); ++x)
            QCOMPARE(picture->pixel(x, 1), qRgb(kDeepExpected[x], kDeepExpected[x], kDeepExpected[x]));
    }

    void coloursAreConvertedToSrgb_data()
    {
        QTest::addColumn<QString>("program");  // empty: written through libheif
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QColorSpace>("space");
        QTest::addColumn<bool>("embedded");  // the PNG carries the profile; else the args name it
        QTest::addColumn<int>("tolerance");
        const QColorSpace adobe(QColorSpace::AdobeRgb);
        const QColorSpace p3(QColorSpace::DisplayP3);
        QTest::newRow("heic icc") << "heif-enc" << QStringList{"-L", "-p", "chroma=444", "in", "-o", "out.heic"}
                                  << adobe << true << 3;
        QTest::newRow("avif icc") << "avifenc" << QStringList{"-l", "in", "out.avif"} << adobe << true << 1;
        QTest::newRow("jxl icc") << "cjxl" << QStringList{"-d", "0", "in", "out.jxl"} << adobe << true << 1;
        QTest::newRow("heic nclx p3") << "" << QStringList{"out.heic"} << p3 << false << 0;
        QTest::newRow("avif nclx p3") << "avifenc" << QStringList{"-l", "--cicp", "12/13/0", "in", "out.avif"} << p3
                                      << false << 1;
    }

    void coloursAreConvertedToSrgb()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QColorSpace, space);
        QFETCH(bool, embedded);
        QFETCH(int, tolerance);
        QImage wide(4, 4, QImage::Format_RGB32);
        wide.fill(qRgb(60, 170, 90));
        if (embedded)
            wide.setColorSpace(space);
        const QString file =
            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + '.' + args.last().section('.', -1);
        args.last() = "out";
        if (program.isEmpty()) {
            QString why;
            QVERIFY2(writeHeif(wide, heif_orientation_normal, path(file), &why, heif_color_primaries_SMPTE_EG_432_1,
                               heif_transfer_characteristic_IEC_61966_2_1),
                     qPrintable(why));
        } else {
            encode(wide, program, args, file);
        }

        QImage expected = wide;
        expected.setColorSpace(space);
        expected.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
        QVERIFY(!near(expected.pixel(1, 1), wide.pixel(1, 1), tolerance));  // the conversion shows
        const auto picture = LoadPicture(path(file));
        QVERIFY(picture.ok());
        const QString diff = firstDifference(*picture, expected, tolerance);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A HEIF collection shows its primary image, an animation its first frame.
    void firstOfSeveral_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("extra");  // before the inputs
        QTest::addColumn<QString>("file");
        QTest::newRow("heic collection") << "heif-enc" << QStringList{"-L", "-p", "chroma=444", "-o"} << "two.heic";
        QTest::newRow("avif animation") << "avifenc" << QStringList{"-l"} << "two.avif";
        QTest::newRow("jxl animation") << "cjxl" << QStringList() << "two.jxl";
    }

    void firstOfSeveral()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, extra);
        QFETCH(QString, file);
        QImage first(6, 4, QImage::Format_RGB32);
        first.fill(qRgb(200, 200, 200));
        QImage second(6, 4, QImage::Format_RGB32);
        second.fill(qRgb(40, 40, 40));
        QVERIFY(first.save(path("first.png")) && second.save(path("second.png")));
        QString why;
        if (program == "cjxl") {
            // cjxl makes an animation of an animated GIF.
            QVERIFY2(fixtures::convert({"-delay", "10", path("first.png"), path("second.png"), path("two.gif")}, &why),
                     qPrintable(why));
            QVERIFY2(fixtures::runTool(program, {path("two.gif"), path(file)}, &why), qPrintable(why));
        } else if (program == "heif-enc") {
            QVERIFY2(fixtures::runTool(program, extra + QStringList{path(file), path("first.png"), path("second.png")},
                                       &why),
                     qPrintable(why));
        } else {
            QVERIFY2(fixtures::runTool(program, extra + QStringList{path("first.png"), path("second.png"), path(file)},
                                       &why),
                     qPrintable(why));
        }
        const auto picture = LoadPicture(path(file));
        QVERIFY(picture.ok());
        QCOMPARE(picture->size(), first.size());
        QVERIFY(near(picture->pixel(3, 2), qRgb(200, 200, 200), 2));
    }

    // A HEIC's embedded thumbnail serves a small drawing when it is big enough; a larger drawing
    // decodes the picture itself.
    void heifThumbnailServesSmallDrawing()
    {
        encode(greyQuadrants(64, 48), "heif-enc", {"-L", "-p", "chroma=444", "-t", "16", "in", "-o", "out"},
               "thumbed.heic");
        QSize natural;
        const auto small = LoadPictureReduced(path("thumbed.heic"), &natural, [](QSize) { return QSize(8, 6); });
        QVERIFY(small.ok());
        QCOMPARE(natural, QSize(64, 48));
        QCOMPARE(small->size(), QSize(16, 12));
        const auto large = LoadPictureReduced(path("thumbed.heic"), &natural, [](QSize) { return QSize(20, 15); });
        QVERIFY(large.ok());
        QCOMPARE(large->size(), QSize(64, 48));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("heic") << "heif-enc" << QStringList{"-q", "80", "in", "-o", "out"} << "cut.heic";
        QTest::newRow("avif") << "avifenc" << QStringList{"in", "out"} << "cut.avif";
        QTest::newRow("jxl") << "cjxl" << QStringList{"-d", "1", "in", "out"} << "cut.jxl";
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        encode(fixtures::quadrants(40, 30), program, args, file);
        const QByteArray whole = readAll(path(file));
        QVERIFY(LoadPictureData(whole).ok());
        for (const double kept : {0.97, 0.75, 0.5, 0.1}) {
            const QByteArray cut = whole.left(qsizetype(whole.size() * kept));
            QVERIFY(fixtures::writeFile(path("cut"), cut));
            for (const auto& result : {LoadPicture(path("cut")), LoadPictureData(cut),
                                       LoadPictureReduced(path("cut"), nullptr, [](QSize) { return QSize(1, 1); })}) {
                QVERIFY2(!result.ok(), qPrintable(QString::number(kept)));
                QCOMPARE(result.error().number, 481);
            }
        }
    }

    // The size in the header is checked before anything of that size is made.
    void sizeOverLimitIsRefusedBeforeDecoding_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("file");
        QTest::newRow("heic") << "heif-enc"
                              << "big.heic";
        QTest::newRow("avif") << "avifenc"
                              << "big.avif";
    }

    void sizeOverLimitIsRefusedBeforeDecoding()
    {
        QFETCH(QString, program);
        QFETCH(QString, file);
        encode(fixtures::quadrants(8, 8), program,
               program == "heif-enc" ? QStringList{"in", "-o", "out"} : QStringList{"in", "out"}, file);
        QByteArray bytes = readAll(path(file));
        // The 'ispe' property: box header, version and flags, then width and height.
        const qsizetype at = bytes.indexOf("ispe");
        QVERIFY(at > 0);
        qToBigEndian<quint32>(20000, bytes.data() + at + 8);
        qToBigEndian<quint32>(20000, bytes.data() + at + 12);
        const auto picture = LoadPictureData(bytes);
        QVERIFY(!picture.ok());
        QCOMPARE(picture.error().number, 7);
    }

private:
    // The coded picture of an encoder's file of `image`, to build other files around.
    std::optional<fixtures::CodedPicture> coded(const QImage& image, const QString& program, const QString& file)
    {
        encode(image, program,
               program == "heif-enc" ? QStringList{"-L", "-p", "chroma=444", "in", "-o", "out"}
                                     : QStringList{"-l", "in", "out"},
               file);
        return fixtures::codedPictureOf(readAll(path(file)));
    }

    // A grid of `rows` x `columns` cells, each an item of its own whose bytes are all one coded
    // tile of `tile` pixels, stored once.
    QByteArray oneTileGrid(const fixtures::CodedPicture& tile, QSize tileSize, int rows, int columns)
    {
        fixtures::HeifBuilder file(tile.ftyp);
        QList<quint32> cells;
        for (int i = 0; i < rows * columns; ++i)
            cells << file.addCoded(tile, true);
        const QSize output(tileSize.width() * columns, tileSize.height() * rows);
        const quint32 grid = file.addItem("grid", fixtures::gridData(rows, columns, output.width(), output.height()),
                                          {file.addProperty(fixtures::ispeBox(output.width(), output.height()))});
        file.reference("dimg", grid, cells);
        file.setPrimary(grid);
        return file.build();
    }

private slots:
    // A grid that names one tile a thousand times is refused from its boxes, before a codec
    // runs or anything is reserved; an ordinary grid of the same tile decodes.
    void gridOfOneTileIsBounded_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("error");
        QTest::newRow("heic 2x3") << "heif-enc" << 2 << 3 << 0;
        QTest::newRow("avif 2x3") << "avifenc" << 2 << 3 << 0;
        QTest::newRow("heic 33x32") << "heif-enc" << 33 << 32 << 7;
        QTest::newRow("avif 33x32") << "avifenc" << 33 << 32 << 7;
    }

    void gridOfOneTileIsBounded()
    {
        QFETCH(QString, program);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, error);
        // 64 pixels: HEVC's largest block, so heif-enc codes the tile as it is.
        const QImage tile = greyQuadrants(64, 64);
        const auto coded = this->coded(tile, program, program == "heif-enc" ? "tile.heic" : "tile.avif");
        QVERIFY(coded);
        QVERIFY(fixtures::writeFile(path("grid"), oneTileGrid(*coded, tile.size(), rows, columns)));

        DecodeBudget budget(qint64(1) << 30);
        const auto picture = LoadPicture(path("grid"), &budget);
        if (error) {
            QVERIFY(!picture.ok());
            QCOMPARE(picture.error().number, error);
            QCOMPARE(budget.peak(), QFileInfo(path("grid")).size());  // the file, no pixels
            return;
        }
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), QSize(64 * columns, 64 * rows));
        // The last cell's top-left marker.
        QVERIFY(near(picture->pixel(64 * (columns - 1), 64 * (rows - 1)), tile.pixel(0, 0), 0));
    }

    // Grids of grids multiply: three levels of 32 x 32 cells that name one cell picture (here
    // without its ispe, so no pixels are counted) are a billion cells, refused from the boxes
    // without walking them all.
    void nestedGridsAreBounded()
    {
        const auto coded = this->coded(greyQuadrants(64, 64), "heif-enc", "cell.heic");
        QVERIFY(coded);
        fixtures::CodedPicture bare = *coded;
        bare.properties.removeIf([](const QByteArray& box) { return box.mid(4, 4) == "ispe"; });
        fixtures::HeifBuilder file(coded->ftyp);
        quint32 below = file.addCoded(bare, true);
        // Each level says 64 x 64, well within the limit, whatever its cells would cover.
        for (int level = 0; level < 3; ++level) {
            const quint32 grid = file.addItem("grid", fixtures::gridData(32, 32, 64, 64),
                                              {file.addProperty(fixtures::ispeBox(64, 64))}, level < 2);
            file.reference("dimg", grid, QList<quint32>(32 * 32, below));
            below = grid;
        }
        file.setPrimary(below);
        QVERIFY(fixtures::writeFile(path("nested.heic"), file.build()));
        DecodeBudget budget(qint64(1) << 30);
        const auto picture = LoadPicture(path("nested.heic"), &budget);
        QVERIFY(!picture.ok());
        QCOMPARE(picture.error().number, 7);
        QCOMPARE(budget.peak(), QFileInfo(path("nested.heic")).size());  // the file, no pixels
    }

    // A thumbnail that is a grid of a thousand cells is passed over for the picture itself.
    void thumbnailGridIsBounded()
    {
        const auto coded = this->coded(greyQuadrants(64, 64), "heif-enc", "shown.heic");
        QVERIFY(coded);
        fixtures::HeifBuilder file(coded->ftyp);
        const quint32 picture = file.addCoded(*coded, false);
        QList<quint32> cells;
        for (int i = 0; i < 33 * 32; ++i)
            cells << file.addCoded(*coded, true);
        const quint32 thumb =
            file.addItem("grid", fixtures::gridData(33, 32, 32, 32), {file.addProperty(fixtures::ispeBox(32, 32))});
        file.reference("dimg", thumb, cells);
        file.reference("thmb", thumb, {picture});
        file.setPrimary(picture);
        QVERIFY(fixtures::writeFile(path("thumbgrid.heic"), file.build()));
        QSize natural;
        const auto small = LoadPictureReduced(path("thumbgrid.heic"), &natural, [](QSize) { return QSize(8, 8); });
        QVERIFY2(small.ok(), qPrintable(small.ok() ? QString() : small.error().message()));
        QCOMPARE(small->size(), QSize(64, 64));
        QCOMPARE(natural, QSize(64, 64));
    }

    // The budget holds the codec's planes as well as the picture and its converted copy.
    void decodeReservesTheCodecsPlanes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("heic") << "heif-enc" << QStringList{"in", "-o", "out"} << "planes.heic";
        QTest::newRow("avif") << "avifenc" << QStringList{"in", "out"} << "planes.avif";
        QTest::newRow("jxl") << "cjxl" << QStringList{"-d", "1", "in", "out"} << "planes.jxl";
    }

    void decodeReservesTheCodecsPlanes()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        encode(fixtures::quadrants(64, 48), program, args, file);
        DecodeBudget budget(qint64(1) << 30);
        QVERIFY(LoadPicture(path(file), &budget).ok());
        const qint64 picture = qint64(64) * 48 * 4;
        QVERIFY2(budget.peak() >= 2 * picture + qint64(64) * 48 * 3 / 2, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), qint64(0));
    }

    // An aperture libavif 0.11 will not convert (its edge between chroma samples) is cut here;
    // one that reaches outside the picture is refused rather than shown uncut.
    void avifApertureIsAlwaysApplied_data()
    {
        QTest::addColumn<QList<qint32>>("clap");  // width N/D, height N/D, horizOff N/D, vertOff N/D
        QTest::addColumn<QRect>("kept");          // of the uncut picture; empty: refused
        QTest::newRow("odd width, even left") << QList<qint32>{25, 1, 30, 1, 1, 2, 0, 1} << QRect(8, 0, 25, 30);
        QTest::newRow("odd left") << QList<qint32>{24, 1, 21, 1, -1, 1, 1, 2} << QRect(7, 5, 24, 21);
        QTest::newRow("wider than the picture") << QList<qint32>{41, 1, 30, 1, 0, 1, 0, 1} << QRect();
        QTest::newRow("beyond the right edge") << QList<qint32>{24, 1, 30, 1, 9, 1, 0, 1} << QRect();
    }

    void avifApertureIsAlwaysApplied()
    {
        QFETCH(QList<qint32>, clap);
        QFETCH(QRect, kept);
        const QImage source = fixtures::quadrants(40, 30);
        encode(source, "avifenc", {"-y", "420", "in", "out"}, "uncut.avif");
        // avifenc writes only apertures libavif converts: an aligned one, then rewritten.
        encode(source, "avifenc", {"-y", "420", "--clap", "24,1,30,1,0,1,0,1", "in", "out"}, "cut.avif");
        QByteArray bytes = readAll(path("cut.avif"));
        QVERIFY(rewriteFields(bytes, "clap", 0, clap));
        QVERIFY(fixtures::writeFile(path("recut.avif"), bytes));

        const auto uncut = LoadPicture(path("uncut.avif"));
        QVERIFY(uncut.ok());
        const auto picture = LoadPicture(path("recut.avif"));
        if (kept.isEmpty()) {
            QVERIFY(!picture.ok());
            QCOMPARE(picture.error().number, 481);
            return;
        }
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        const QString diff = firstDifference(*picture, uncut->copy(kept), 0);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QSize natural;
        QVERIFY(LoadPictureReduced(path("recut.avif"), &natural, [](QSize) { return QSize(1, 1); }).ok());
        QCOMPARE(natural, kept.size());
    }

    // A JPEG XL with premultiplied alpha: translucent colours come back whole, not darkened.
    void jxlPremultipliedAlphaIsStraightened()
    {
        QImage straight(4, 2, QImage::Format_ARGB32);
        straight.fill(qRgba(240, 120, 40, 255));
        straight.setPixel(1, 0, qRgba(240, 120, 40, 128));
        straight.setPixel(2, 0, qRgba(250, 250, 250, 64));
        straight.setPixel(3, 1, qRgba(0, 0, 0, 0));
        // The samples as a premultiplied file stores them, with straight alpha for cjxl...
        QImage stored = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        stored.reinterpretAsFormat(QImage::Format_ARGB32);
        encode(stored, "cjxl", {"-d", "0", "in", "out"}, "stored.jxl");
        encode(stored.convertToFormat(QImage::Format_RGB32), "cjxl", {"-d", "0", "in", "out"}, "opaque.jxl");
        // ...then marked as premultiplied.
        const QByteArray bytes = withAssociatedAlpha(readAll(path("stored.jxl")), readAll(path("opaque.jxl")));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(fixtures::writeFile(path("premultiplied.jxl"), bytes));

        const auto picture = LoadPicture(path("premultiplied.jxl"));
        QVERIFY(picture.ok());
        // Premultiplied 8-bit samples keep only alpha/255 of the colour's precision.
        const QString diff = firstDifference(*picture, straight, 4);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A primary picture derived by 'iden' from a coded one, with the turn, mirror or cut of its
    // own properties: shown as the coded picture with those applied, every way in.
    void heifIdentityDerivationIsShown_data()
    {
        QTest::addColumn<QList<QByteArray>>("properties");  // of the iden item
        QTest::addColumn<QTransform>("turn");
        QTest::addColumn<int>("mirror");  // 0 none, 1 left-right, 2 top-bottom; after the turn
        QTest::addColumn<QRect>("cut");   // before the turn; empty: none
        const QByteArray ispe = fixtures::ispeBox(64, 64);
        QTest::newRow("plain") << QList<QByteArray>{ispe} << QTransform() << 0 << QRect();
        QTest::newRow("irot 1") << QList<QByteArray>{ispe, fixtures::irotBox(1)} << QTransform().rotate(-90) << 0
                                << QRect();
        // ispe is the coded picture's: a derived item need not repeat it.
        QTest::newRow("irot 1, no ispe") << QList<QByteArray>{fixtures::irotBox(1)} << QTransform().rotate(-90) << 0
                                         << QRect();
        QTest::newRow("irot 2, imir 1") << QList<QByteArray>{ispe, fixtures::irotBox(2),
                                                             fixtures::isoBox("imir", QByteArray(1, '\1'))}
                                        << QTransform().rotate(180) << 1 << QRect();
        QTest::newRow("clap, irot 3") << QList<QByteArray>{ispe, fixtures::clapBox({40, 1, 24, 1, -6, 1, 4, 1}),
                                                           fixtures::irotBox(3)}
                                      << QTransform().rotate(90) << 0 << QRect(6, 24, 40, 24);
    }

    void heifIdentityDerivationIsShown()
    {
        QFETCH(QList<QByteArray>, properties);
        QFETCH(QTransform, turn);
        QFETCH(int, mirror);
        QFETCH(QRect, cut);
        const QImage source = greyQuadrants(64, 64);
        const auto tile = coded(source, "heif-enc", "coded.heic");
        QVERIFY(tile);
        fixtures::HeifBuilder file(tile->ftyp);
        const quint32 picture = file.addCoded(*tile, true);
        QList<int> indices;
        for (const QByteArray& box : properties)
            indices << file.addProperty(box);
        const quint32 iden = file.addItem("iden", QByteArray(), indices);
        file.reference("dimg", iden, {picture});
        file.setPrimary(iden);
        QVERIFY(fixtures::writeFile(path("iden.heic"), file.build()));

        QImage expected = (cut.isEmpty() ? source : source.copy(cut)).transformed(turn);
        if (mirror)
            expected = expected.mirrored(mirror == 1, mirror == 2);
        const auto whole = LoadPicture(path("iden.heic"));
        QVERIFY2(whole.ok(), qPrintable(whole.ok() ? QString() : whole.error().message()));
        const QString diff = firstDifference(*whole, expected, 0);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QSize natural;
        const auto reduced = LoadPictureReduced(path("iden.heic"), &natural, [](QSize) { return QSize(4, 4); });
        QVERIFY(reduced.ok());
        QCOMPARE(natural, expected.size());
        QCOMPARE(ReadPictureSize(path("iden.heic")), expected.size());
    }

    // A CMYK JPEG XL (a black extra channel) is refused rather than shown without its black.
    void jxlWithBlackChannelIsRefused()
    {
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(qRgb(200, 200, 200));
        const QByteArray bytes = jxlThroughEncoder(grey, true);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(fixtures::writeFile(path("cmyk.jxl"), bytes));
        for (const auto& result : {LoadPicture(path("cmyk.jxl")), LoadPictureData(bytes),
                                   LoadPictureReduced(path("cmyk.jxl"), nullptr, [](QSize) { return QSize(1, 1); })}) {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().number, 481);
        }
    }

    // The properties sheet's size: from the header alone, upright, as the decode gives it.
    void headerSizeIsTheNaturalSize_data()
    {
        QTest::addColumn<QString>("program");  // empty: written through libheif
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("heic") << "heif-enc" << QStringList{"in", "-o", "out"} << "size.heic" << QSize(20, 12);
        QTest::newRow("heic turned") << "" << QStringList() << "turned-size.heic" << QSize(12, 20);
        QTest::newRow("avif") << "avifenc" << QStringList{"in", "out"} << "size.avif" << QSize(20, 12);
        QTest::newRow("avif turned") << "avifenc" << QStringList{"--irot", "1", "in", "out"} << "turned-size.avif"
                                     << QSize(12, 20);
        QTest::newRow("avif cut") << "avifenc" << QStringList{"--crop", "2,2,10,6", "in", "out"} << "cut-size.avif"
                                  << QSize(10, 6);
        QTest::newRow("jxl") << "cjxl" << QStringList{"-d", "0", "in", "out"} << "size.jxl" << QSize(20, 12);
        QTest::newRow("png") << "" << QStringList() << "size.png" << QSize(20, 12);
    }

    void headerSizeIsTheNaturalSize()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QSize, natural);
        const QImage source = fixtures::quadrants(20, 12);
        if (file.endsWith(".png")) {
            QVERIFY(source.save(path(file), "png"));
        } else if (program.isEmpty()) {
            QString why;
            QVERIFY2(writeHeif(source, heif_orientation_rotate_90_cw, path(file), &why), qPrintable(why));
        } else {
            encode(source, program, args, file);
        }
        QCOMPARE(ReadPictureSize(path(file)), natural);
        const auto picture = LoadPicture(path(file));
        QVERIFY(picture.ok());
        QCOMPARE(picture->size(), natural);
        QCOMPARE(ReadPictureSize(path("missing.heic")), QSize());
    }

    // Files whose boxes disagree with their coded pictures: every way in gives the same answer,
    // and a reduced picture is never smaller than asked for.
    void disagreeingHeifIsRefusedEveryWay_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("grid larger than its cells, with a thumbnail") << "grid";
        QTest::newRow("ispe taller than the coded picture") << "ispe";
    }

    void disagreeingHeifIsRefusedEveryWay()
    {
        QFETCH(QString, shape);
        const auto tile = coded(greyQuadrants(6, 5), "heif-enc", "six.heic");
        const auto small = coded(greyQuadrants(4, 2), "heif-enc", "four.heic");
        QVERIFY(tile && small);
        fixtures::HeifBuilder file(tile->ftyp);
        if (shape == "grid") {
            // ispe says 10 x 5; the grid's cell (6 x 5) and its stored output say 6 x 5.
            const quint32 cell = file.addCoded(*tile, true);
            const quint32 grid =
                file.addItem("grid", fixtures::gridData(1, 1, 6, 5), {file.addProperty(fixtures::ispeBox(10, 5))});
            file.reference("dimg", grid, {cell});
            const quint32 thumb = file.addCoded(*small, false);
            file.reference("thmb", thumb, {grid});
            file.setPrimary(grid);
        } else {
            fixtures::CodedPicture tall = *tile;
            for (QByteArray& box : tall.properties)
                if (box.mid(4, 4) == "ispe")
                    box = fixtures::ispeBox(6, 1280);
            file.setPrimary(file.addCoded(tall, false));
        }
        QVERIFY(fixtures::writeFile(path("disagrees.heic"), file.build()));

        QSize asked;
        const auto wanted = [&](QSize n) { return asked = QSize(qMax(1, n.width() / 5), qMax(1, n.height() / 7)); };
        QSize reducedNatural, topLeftNatural;
        const auto whole = LoadPicture(path("disagrees.heic"));
        const auto reduced = LoadPictureReduced(path("disagrees.heic"), &reducedNatural, wanted);
        const auto topLeft = LoadPictureTopLeft(path("disagrees.heic"), QSize(3, 3), nullptr, &topLeftNatural);
        for (const auto* result : {&whole, &reduced, &topLeft}) {
            QVERIFY(!result->ok());
            QCOMPARE(result->error().number, 481);
        }
    }
};

QTEST_MAIN(HeifAvifJxlTest)
#include "tst_heif_avif_jxl.moc"
