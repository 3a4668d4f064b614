// Pictures come in sRGB through Little CMS, whatever profile or tags describe their colours.
#include "pictures/ColourConversion.h"
#include "pictures/Pictures.h"
#include "support/ColourFixtures.h"
#include "support/LogCapture.h"

#include <QtTest>

using namespace colourfixtures;

namespace {

// Alpha is masked off and the value is zero-padded to six digits, for example qRgb(30, 20, 10)
// gives 1e140a.
QString hex(QRgb c)
{
    return QString::number(c & 0xffffff, 16).rightJustified(6, '0');
}

// Saturated primaries and secondaries (where the gamuts part), greys, a skin tone, near black.
const QList<quint32> kRgbPatches = {qRgb(255, 0, 0),   qRgb(0, 255, 0),    qRgb(0, 0, 255),     qRgb(0, 255, 255),
                                    qRgb(255, 0, 255), qRgb(250, 220, 20), qRgb(128, 128, 128), qRgb(224, 172, 140),
                                    qRgb(30, 20, 10),  qRgb(255, 255, 255)};
// Grey and ink patches go through the same 16-pixel layout as the RGB ones and are read back
// through lcms2 with the matching pixel kind.
const QList<quint32> kGreyPatches = {qRgb(0, 0, 0), qRgb(40, 40, 40), qRgb(128, 128, 128), qRgb(200, 200, 200),
                                     qRgb(255, 255, 255)};
const QList<quint32> kInkPatches = {inks(255, 0, 0, 0), inks(0, 255, 0, 0),      inks(0, 0, 255, 0),
                                    inks(0, 0, 0, 255), inks(0, 255, 255, 0),    inks(60, 40, 40, 20),
                                    inks(0, 0, 0, 0),   inks(255, 255, 255, 255)};

// The largest CIEDE2000 of the patches' middles against lcms2's own transform.
double worstDeltaE(const QImage& picture, const QList<quint32>& values, const QByteArray& profile, Pixels pixels,
                   QString* where)
{
    // Stays 0 and leaves where untouched when every patch matches exactly; where must not be null.
    double worst = 0;
    const QList<QRgb> wanted = lcmsSrgb(profile, values, pixels);
    for (int i = 0; i < values.size(); ++i) {
        // Each patch is a 16 by 16 square laid left to right, so its middle is at x 16i+8, y 8;
        // patch 2 is read at (40, 8).
        const QRgb got = picture.pixel(16 * i + 8, 8);
        const QRgb want = wanted[i];
        const double d = deltaE(got, want);
        // Only a strictly worse patch replaces the message, so ties keep the first patch found.
        if (d > worst) {
            worst = d;
            *where = QStringLiteral("patch %1: %2, lcms2 %3").arg(i).arg(hex(got), hex(want));
        }
    }
    return worst;
}

}  // namespace

class ColourTest : public QObject {
    Q_OBJECT
private slots:
    void knownProfilesGiveLcmsColours_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("profile");  // what lcms2 reads the patches through
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QList<quint32>>("values");

        // These three are built in the fixtures and must exist; the system profiles below may be
        // absent, and their rows are then left out.
        const QByteArray p3 = displayP3(), proPhotoRgb = proPhoto(), table = lookupTableRgb();
        const QByteArray adobe = fromSystem(adobeRgbPath()), grey = fromSystem(greyPath());
        const QByteArray press = fromSystem(colour::pressProfilePath());
        QVERIFY(!p3.isEmpty() && !proPhotoRgb.isEmpty() && !table.isEmpty());
        const auto rgb = [&](const char* name, const QByteArray& file, const QByteArray& profile) {
            QTest::newRow(name) << file << profile << int(Pixels::Rgb) << kRgbPatches;
        };
        const QImage rgbPatches = patches(kRgbPatches);
        rgb("jpeg, Display P3", jpeg(rgbPatches, Pixels::Rgb, p3), p3);
        rgb("jpeg, ProPhoto", jpeg(rgbPatches, Pixels::Rgb, proPhotoRgb), proPhotoRgb);
        rgb("jpeg, lookup-table profile", jpeg(rgbPatches, Pixels::Rgb, table), table);
        rgb("png iCCP, lookup-table profile", png(rgbPatches, table), table);
        rgb("png iCCP, Display P3", png(rgbPatches, p3), p3);
        if (!adobe.isEmpty())
            rgb("jpeg, Adobe RGB", jpeg(rgbPatches, Pixels::Rgb, adobe), adobe);
        // sRGB's own primaries with 1/2.2: how writers mark sRGB, shown as sRGB.
        const double srgbChrm[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        // An empty reference profile also skips the check, in the test, that the profile moves the
        // colours.
        rgb("png gAMA 0.45455, sRGB primaries", png(rgbPatches, {}, 0.45455, srgbChrm), QByteArray());
        rgb("png gAMA 0.45455 alone", png(rgbPatches, {}, 0.45455), QByteArray());
        if (!grey.isEmpty())
            QTest::newRow("grey jpeg, grey profile")
                << jpeg(patches(kGreyPatches), Pixels::Grey, grey) << grey << int(Pixels::Grey) << kGreyPatches;
        // Every row from here on needs the press profile, both in the file and as the reference.
        if (press.isEmpty())
            return;
        const QImage ink = patches(kInkPatches);
        QTest::newRow("cmyk jpeg, embedded press profile")
            << jpeg(ink, Pixels::Cmyk, press) << press << int(Pixels::Cmyk) << kInkPatches;
        // The inverted Adobe layout is compared against the same plain CMYK reference, so the
        // loader must undo the inversion.
        QTest::newRow("Adobe cmyk jpeg (inverted), embedded")
            << jpeg(ink, Pixels::AdobeCmyk, press) << press << int(Pixels::Cmyk) << kInkPatches;
        // With no profile embedded, the expected colours still come from the press profile.
        QTest::newRow("cmyk jpeg without a profile: the press profile")
            << jpeg(ink, Pixels::Cmyk, {}) << press << int(Pixels::Cmyk) << kInkPatches;
        QTest::newRow("Adobe cmyk jpeg without a profile")
            << jpeg(ink, Pixels::AdobeCmyk, {}) << press << int(Pixels::Cmyk) << kInkPatches;
        // The RGB profile does not fit CMYK pixels, so the press profile is expected instead.
        QTest::newRow("cmyk jpeg with an RGB profile: the press profile")
            << jpeg(ink, Pixels::Cmyk, p3) << press << int(Pixels::Cmyk) << kInkPatches;
    }
    void knownProfilesGiveLcmsColours()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, profile);
        QFETCH(int, pixels);
        QFETCH(QList<quint32>, values);
        const auto picture = LoadPictureData(file);
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        // One 16-pixel square per patch value, for example 10 RGB patches give 160 by 16.
        QCOMPARE(picture->size(), QSize(16 * int(values.size()), 16));
        // Grey and CMYK files are expected to come out as RGB32 too.
        QCOMPARE(picture->format(), QImage::Format_RGB32);
        QString where;
        const double worst = worstDeltaE(*picture, values, profile, Pixels(pixels), &where);
        QVERIFY2(worst <= 1.0, qPrintable(QStringLiteral("ΔE2000 %1 at %2").arg(worst).arg(where)));
        // The profile does move the colours: a decode that left it out would have failed above.
        if (!profile.isEmpty()) {
            // Measures how far the profile moves the raw values; above 2 against a limit of 1
            // means a decode that skipped the profile could not have passed.
            double moved = 0;
            const QList<QRgb> wanted = lcmsSrgb(profile, values, Pixels(pixels));
            for (int i = 0; i < values.size(); ++i)
                moved = qMax(moved, deltaE(values[i], wanted[i]));
            QVERIFY2(moved > 2, qPrintable(QString::number(moved)));
        }
    }

    // PNG's gAMA and cHRM without a profile: the curve and primaries they give.
    void pngGammaAndChromaticities()
    {
        // Ordered white point, red, green, blue, as x,y pairs, the same order the QColorSpace
        // below takes them.
        const double adobe[8] = {0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
        const QImage rgbPatches = patches(kRgbPatches);
        // gAMA stores the file gamma 1/1.8, which is expected to act as a 1.8 curve in the
        // reference space.
        const auto tagged = LoadPictureData(png(rgbPatches, {}, 1 / 1.8, adobe));
        QVERIFY(tagged.ok());
        const QColorSpace described(QPointF(0.3127, 0.3290), QPointF(0.64, 0.33), QPointF(0.21, 0.71),
                                    QPointF(0.15, 0.06), QColorSpace::TransferFunction::Gamma, 1.8f);
        QString where;
        const double worst = worstDeltaE(*tagged, kRgbPatches, described.iccProfile(), Pixels::Rgb, &where);
        QVERIFY2(worst <= 1.0, qPrintable(QStringLiteral("ΔE2000 %1 at %2").arg(worst).arg(where)));
        // A gamma alone, with sRGB's primaries, is one curve per channel.
        const auto gamma18 = LoadPictureData(png(rgbPatches, {}, 1 / 1.8));
        QVERIFY(gamma18.ok());
        const QColorSpace curve(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, 1.8f);
        // The same primaries as sRGB, so only the curve differs from a plain sRGB decode.
        QVERIFY2(worstDeltaE(*gamma18, kRgbPatches, curve.iccProfile(), Pixels::Rgb, &where) <= 1.0, qPrintable(where));
    }

    // A profile that cannot be read, or one that does not fit the pixels, is left out: the
    // picture comes as if it had none, and a line says so.
    void brokenProfileShowsThePictureUnconverted_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("plain");
        const QImage rgbPatches = patches(kRgbPatches);
        // The same pixels with no profile at all: the output the broken files must match.
        const QByteArray plainJpeg = jpeg(rgbPatches, Pixels::Rgb, {});
        QTest::newRow("jpeg, cut profile") << jpeg(rgbPatches, Pixels::Rgb, broken()) << plainJpeg;
        const QByteArray press = fromSystem(colour::pressProfilePath());
        if (!press.isEmpty())
            QTest::newRow("jpeg, CMYK profile on RGB") << jpeg(rgbPatches, Pixels::Rgb, press) << plainJpeg;
        QTest::newRow("jpeg, damaged tags") << jpeg(rgbPatches, Pixels::Rgb, damagedTags()) << plainJpeg;
        // The plain PNG also has no profile, so both loads share the decoder path apart from the
        // profile.
        QTest::newRow("png, damaged tags") << png(rgbPatches, damagedTags()) << png(rgbPatches, {});
    }
    void brokenProfileShowsThePictureUnconverted()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, plain);
        // Captures log lines only from here on, so the one expected line must come from these two
        // loads.
        LogCapture log;
        const auto picture = LoadPictureData(file);
        const auto expected = LoadPictureData(plain);
        QVERIFY(picture.ok() && expected.ok());
        // Pixel for pixel, so any partial use of the broken profile would show.
        QCOMPARE(*picture, *expected);
        // Exactly one line: the plain file must log nothing and the broken one must log once.
        QVERIFY2(log.lines().filter(QStringLiteral("colour profile ignored")).size() == 1,
                 qPrintable(log.lines().join('\n')));
    }

    // A folder of one camera's pictures reads its profile once; sRGB needs no transform at all.
    void transformsAreMadeOncePerProfile()
    {
        ColourTransforms transforms;
        const ColourSource p3 = ColourSource::profile(displayP3());
        const ColourSource pro = ColourSource::profile(proPhoto());
        for (int i = 0; i < 3; ++i)
            QVERIFY(ColourConversion::of(transforms, p3, ColourPixels::Rgb32));
        // Three lookups of the same profile build a single transform.
        QCOMPARE(transforms.built(), 1);
        QVERIFY(ColourConversion::of(transforms, pro, ColourPixels::Rgb32));
        QVERIFY(ColourConversion::of(transforms, p3, ColourPixels::Rgb32));
        // The second profile adds one, and asking for P3 again reuses the first.
        QCOMPARE(transforms.built(), 2);
        // No profile and either sRGB profile give an empty conversion, so nothing is applied.
        QVERIFY(!ColourConversion::of(transforms, ColourSource(), ColourPixels::Rgb32));
        QVERIFY(!ColourConversion::of(transforms, ColourSource::profile(colour::srgbProfile()), ColourPixels::Rgb32));
        const QByteArray qtSrgb = QColorSpace(QColorSpace::SRgb).iccProfile();
        QVERIFY(!ColourConversion::of(transforms, ColourSource::profile(qtSrgb), ColourPixels::Rgb32));
    }

    // Alpha goes through a conversion untouched.
    void alphaIsKept()
    {
        QImage image(4, 1, QImage::Format_ARGB32);
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, 0, qRgba(200, 40, 40, 60 * x + 10));
        // The conversion changes the image in place.
        ColourConversion::of(ColourSource::profile(displayP3()), ColourPixels::Rgb32).apply(image);
        for (int x = 0; x < 4; ++x) {
            QCOMPARE(qAlpha(image.pixel(x, 0)), 60 * x + 10);
            QVERIFY(qRed(image.pixel(x, 0)) > 200);  // P3's red is beyond sRGB's
        }
    }
};

// Runs without a GUI application, since only QImage work is done.
QTEST_GUILESS_MAIN(ColourTest)
#include "tst_colour.moc"
