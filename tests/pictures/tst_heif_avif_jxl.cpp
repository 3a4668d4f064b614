// HEIC/HEIF, AVIF and JPEG XL through the picture loader, from files made at test time by the
// formats' own encoders (heif-enc, avifenc, cjxl) or, where no tool writes what is needed, by
// libheif's encoder.
#include "pictures/Pictures.h"
#include "support/FixtureTools.h"
#include "support/PictureFixtures.h"

#include <libheif/heif.h>

#include <QColorSpace>
#include <QFile>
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
            .arg(got.width()).arg(got.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (!near(got.pixel(x, y), expected.pixel(x, y), tolerance))
                return QStringLiteral("(%1,%2) is %3, expected %4")
                    .arg(x).arg(y).arg(got.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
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
              && heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                   &picture).code == heif_error_Ok
              && heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code
                     == heif_error_Ok;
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
        QTest::newRow("avif irot 1") << "avifenc" << QStringList{"--irot", "1"} + avif << 0
                                     << QTransform().rotate(-90) << 0;  // a quarter anti-clockwise
        QTest::newRow("avif irot 2") << "avifenc" << QStringList{"--irot", "2"} + avif << 0
                                     << QTransform().rotate(180) << 0;
        QTest::newRow("avif imir 0") << "avifenc" << QStringList{"--imir", "0"} + avif << 0 << QTransform() << 2;
        QTest::newRow("avif imir 1") << "avifenc" << QStringList{"--imir", "1"} + avif << 0 << QTransform() << 1;
        QTest::newRow("avif irot 3 imir 1") << "avifenc" << QStringList{"--irot", "3", "--imir", "1"} + avif << 0
                                            << QTransform().rotate(90) << 1;
        QTest::newRow("heic turned") << "" << QStringList() << int(heif_orientation_rotate_90_cw)
                                     << QTransform().rotate(90) << 0;
        QTest::newRow("heic mirrored") << "" << QStringList() << int(heif_orientation_flip_horizontally)
                                       << QTransform() << 1;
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
        QTest::newRow("heic 10-bit") << "heif-enc" << QStringList{"-L", "-p", "chroma=444", "-b", "10", "in", "-o", "out"}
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
        const QString file = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + '.' + args.last().section('.', -1);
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
            QVERIFY2(fixtures::runTool(program, extra + QStringList{path(file), path("first.png"), path("second.png")}, &why),
                     qPrintable(why));
        } else {
            QVERIFY2(fixtures::runTool(program, extra + QStringList{path("first.png"), path("second.png"), path(file)}, &why),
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
        QTest::newRow("heic") << "heif-enc" << "big.heic";
        QTest::newRow("avif") << "avifenc" << "big.avif";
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
};

QTEST_MAIN(HeifAvifJxlTest)
#include "tst_heif_avif_jxl.moc"
