#include "pictures/ColourConversion.h"
#include "pictures/DecodeBudget.h"
#include "pictures/DecodedPicture.h"
#include "pictures/Pictures.h"
#include "support/ColourFixtures.h"
#include "support/PhotoLike.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// How a fixture is written by libjpeg itself, so every coding the decoder meets is made here.
struct Coding {
    Coding(J_COLOR_SPACE space = JCS_YCbCr, int h = 2, int v = 2, bool progressive = false, bool arithmetic = false)
        : space(space), h(h), v(v), progressive(progressive), arithmetic(arithmetic)
    {
    }
    J_COLOR_SPACE space;  // JCS_YCbCr, JCS_RGB, JCS_GRAYSCALE, JCS_CMYK or JCS_YCCK
    int h;                // the first component's sampling, the others' being 1
    int v;
    bool progressive;
    bool arithmetic;
    bool adobe = true;  // CMYK and YCCK: the Adobe marker, whose writers store inverted inks
    QByteArray icc;
};

// CMYK fixtures give their inks (0 = none) in a QImage's four bytes: C, M, Y, K from the top.
quint32 inks(int c, int m, int y, int k)
{
    return quint32(c) << 24 | quint32(m) << 16 | quint32(y) << 8 | quint32(k);
}

QByteArray encode(const QImage& picture, const Coding& coding, int quality = 92)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);  // the test's own valid input: libjpeg's exit() never comes
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    const bool cmyk = coding.space == JCS_CMYK || coding.space == JCS_YCCK;
    const bool grey = coding.space == JCS_GRAYSCALE;
    c.image_width = JDIMENSION(picture.width());
    c.image_height = JDIMENSION(picture.height());
    c.input_components = cmyk ? 4 : grey ? 1 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, coding.space);
    if (cmyk)
        c.write_Adobe_marker = coding.adobe;
    jpeg_set_quality(&c, quality, TRUE);
    for (int i = 0; i < c.num_components; ++i) {
        c.comp_info[i].h_samp_factor = i == 0 && !grey ? coding.h : 1;
        c.comp_info[i].v_samp_factor = i == 0 && !grey ? coding.v : 1;
    }
    if (coding.progressive)
        jpeg_simple_progression(&c);
    c.arith_code = coding.arithmetic;
    jpeg_start_compress(&c, TRUE);
    if (!coding.icc.isEmpty())
        jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(coding.icc.constData()),
                               unsigned(coding.icc.size()));
    std::vector<JSAMPLE> row(size_t(picture.width()) * size_t(c.input_components));
    while (c.next_scanline < c.image_height) {
        const auto* pixels = reinterpret_cast<const quint32*>(picture.constScanLine(int(c.next_scanline)));
        for (int x = 0; x < picture.width(); ++x) {
            const quint32 p = pixels[x];
            JSAMPLE* s = row.data() + x * c.input_components;
            if (cmyk) {
                for (int k = 0; k < 4; ++k) {
                    const int ink = int(p >> (24 - 8 * k)) & 0xFF;
                    s[k] = JSAMPLE(coding.adobe ? 255 - ink : ink);
                }
            } else if (grey) {
                s[0] = JSAMPLE(qGray(p));
            } else {
                s[0] = JSAMPLE(qRed(p));
                s[1] = JSAMPLE(qGreen(p));
                s[2] = JSAMPLE(qBlue(p));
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

// The frame header's size fields, whichever SOF the file has.
qsizetype frameHeader(const QByteArray& jpeg)
{
    for (const char* sof : {"\xFF\xC0", "\xFF\xC1", "\xFF\xC2", "\xFF\xC9", "\xFF\xCA"})
        if (const qsizetype at = jpeg.indexOf(QByteArray(sof, 2)); at > 0)
            return at;
    return -1;
}

QByteArray claiming(QByteArray jpeg, QSize size)
{
    const qsizetype sof = frameHeader(jpeg);
    if (sof < 0)
        return {};
    qToBigEndian<quint16>(quint16(size.height()), jpeg.data() + sof + 5);
    qToBigEndian<quint16>(quint16(size.width()), jpeg.data() + sof + 7);
    return jpeg;
}

// The first scan's entropy-coded data starts after its header.
qsizetype firstScanData(const QByteArray& jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    return sos < 0 ? -1 : sos + 2 + qFromBigEndian<quint16>(jpeg.constData() + sos + 2);
}

// Where `orientation` puts the stored pixel that shows at (x, y) of the upright picture.
QPoint storedPixel(int orientation, QSize stored, int x, int y)
{
    const int w = stored.width(), h = stored.height();
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
    }
}

int maxDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most =
                qMax(most, qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)))));
        }
    return most;
}

double meanDifference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * a.width() * a.height());
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString hex(QRgb c)
{
    return QString::number(c & 0xFFFFFF, 16);
}

int errorOf(const Result<QImage>& r)
{
    return r.ok() ? 0 : r.error().number;
}

// Coefficients of every block of every component, 4:4:4 (one block is 64 of 2 bytes).
qint64 coefficientsOf444(QSize size, int components)
{
    return qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8) * 64 * 2 * components;
}
}  // namespace

Q_DECLARE_METATYPE(Coding)

class JpegDecoderTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        return fixtures::writeFile(file, bytes) ? file : QString();
    }

private slots:
    // Data that ends early is filled with grey by libjpeg; the loader refuses it, whatever way
    // it decodes.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage photo = fixtures::photoLike(160, 120);
        const struct {
            const char* name;
            Coding coding;
        } codings[] = {{"baseline", {}},
                       {"progressive", {JCS_YCbCr, 2, 2, true}},
                       {"arithmetic", {JCS_YCbCr, 2, 2, false, true}},
                       {"grey", {JCS_GRAYSCALE}}};
        for (const auto& c : codings) {
            const QByteArray whole = encode(photo, c.coding);
            const qsizetype data = firstScanData(whole);
            QVERIFY(data > 0);
            for (int percent : {10, 50, 90}) {
                const QByteArray cut = whole.left(data + (whole.size() - data) * percent / 100);
                QTest::addRow("%s cut at %d%%", c.name, percent) << cut;
                // With its end marker put back the file looks whole: only the decode can tell.
                // (Arithmetic coding may end its data at any marker: there, nothing can.)
                if (!c.coding.arithmetic)
                    QTest::addRow("%s cut at %d%%, end marker put back", c.name, percent)
                        << cut + QByteArray("\xFF\xD9", 2);
            }
            if (!c.coding.arithmetic)
                QTest::addRow("%s claiming twice its rows", c.name) << claiming(whole, QSize(160, 240));
        }
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString file = write("damaged.jpg", bytes);
        QCOMPARE(errorOf(LoadPictureData(bytes)), 481);
        QCOMPARE(errorOf(LoadPicture(file)), 481);
        QSize natural;
        QCOMPARE(errorOf(LoadPictureReduced(file, &natural, [](QSize) { return QSize(10, 10); })), 481);
        // A part that reaches the damage, its columns cut.
        QCOMPARE(errorOf(LoadPictureTopLeft(file, QSize(150, 240))), 481);
    }

    // The DCT scaling: the smallest of 1/8, 1/4, 1/2 whose whole quotients still cover what is
    // wanted; libjpeg rounds the scaled size up.
    void reducedDecodesScaleInTheDecoder_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("denominator");
        QTest::newRow("nothing wanted") << QSize(0, 0) << 1 << 8;
        QTest::newRow("an eighth exactly") << QSize(100, 75) << 1 << 8;
        QTest::newRow("a bit over an eighth") << QSize(101, 75) << 1 << 4;
        QTest::newRow("a quarter") << QSize(150, 120) << 1 << 4;
        QTest::newRow("a half") << QSize(400, 300) << 1 << 2;
        QTest::newRow("more than a half: whole") << QSize(402, 10) << 1 << 1;
        // Wanted sizes are upright; the file stores the picture on its side.
        QTest::newRow("turned, an eighth") << QSize(75, 100) << 6 << 8;
        QTest::newRow("turned, a quarter") << QSize(76, 100) << 8 << 4;
    }
    void reducedDecodesScaleInTheDecoder()
    {
        QFETCH(QSize, wanted);
        QFETCH(int, orientation);
        QFETCH(int, denominator);
        const QSize stored(803, 603);
        const QImage source = fixtures::quadrants(stored.width(), stored.height());
        const QString file =
            write("scaled.jpg", fixtures::withExifOrientation(encode(source, {JCS_YCbCr, 1, 1}), orientation));
        const bool turned = orientation >= 5;
        QSize natural;
        QSize asked;
        const auto picture = LoadPictureReduced(file, &natural, [&](QSize n) {
            asked = n;
            return wanted;
        });
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        const QSize upright = turned ? stored.transposed() : stored;
        QCOMPARE(asked, upright);
        QCOMPARE(natural, upright);
        const QSize scaled((stored.width() + denominator - 1) / denominator,
                           (stored.height() + denominator - 1) / denominator);
        QCOMPARE(picture->size(), turned ? scaled.transposed() : scaled);
        QVERIFY(picture->width() >= wanted.width() && picture->height() >= wanted.height());
        QCOMPARE(picture->format(), QImage::Format_RGB32);
        // Still the same picture: each quadrant's colour where the upright picture has it.
        const auto whole = LoadPicture(file);
        QVERIFY(whole.ok());
        for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QRgb small = picture->pixel(int(at.x() * picture->width()), int(at.y() * picture->height()));
            const QRgb big = whole->pixel(int(at.x() * whole->width()), int(at.y() * whole->height()));
            QVERIFY2(near(small, big, 8), qPrintable(hex(small) + " vs " + hex(big)));
        }
    }

    // The part has the pixels of the whole decode, for every sampling and coding, at edges that
    // fall inside a block and on its border.
    void topLeftPartIsTheWholeCut_data()
    {
        QTest::addColumn<Coding>("coding");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("part");
        const struct {
            const char* name;
            Coding coding;
        } codings[] = {{"4:2:0", {}},
                       {"4:2:2", {JCS_YCbCr, 2, 1}},
                       {"4:4:4", {JCS_YCbCr, 1, 1}},
                       {"4:4:0", {JCS_YCbCr, 1, 2}},
                       {"progressive 4:2:0", {JCS_YCbCr, 2, 2, true}},
                       {"arithmetic 4:2:2", {JCS_YCbCr, 2, 1, false, true}},
                       {"grey", {JCS_GRAYSCALE}},
                       {"rgb", {JCS_RGB, 1, 1}},
                       {"cmyk", {JCS_CMYK, 1, 1}}};
        for (const auto& c : codings)
            for (const QSize part :
                 {QSize(37, 29), QSize(64, 48), QSize(1, 1), QSize(203, 10), QSize(12, 157), QSize(500, 500)})
                QTest::addRow("%s, %dx%d", c.name, part.width(), part.height()) << c.coding << 1 << part;
        for (int orientation : {2, 3, 6, 7})
            QTest::addRow("4:2:0 orientation %d", orientation) << Coding() << orientation << QSize(37, 29);
    }
    void topLeftPartIsTheWholeCut()
    {
        QFETCH(Coding, coding);
        QFETCH(int, orientation);
        QFETCH(QSize, part);
        const QImage source = fixtures::photoLike(203, 157);
        const QString file = write("part.jpg", fixtures::withExifOrientation(encode(source, coding), orientation));
        const auto whole = LoadPicture(file);
        QVERIFY(whole.ok());
        DecodeBudget budget(qint64(1) << 30);
        QSize natural;
        const auto cut = LoadPictureTopLeft(file, part, &budget, &natural);
        QVERIFY2(cut.ok(), qPrintable(cut.ok() ? QString() : cut.error().message()));
        QCOMPARE(natural, whole->size());
        const QImage expected = whole->copy(QRect(QPoint(0, 0), whole->size().boundedTo(part)));
        QCOMPARE(cut->size(), expected.size());
        QCOMPARE(maxDifference(*cut, expected), 0);
        // Only the file and the part are ever held when the file stores the picture upright.
        if (orientation == 1 && !coding.progressive)
            QCOMPARE(budget.peak(), QFileInfo(file).size() + decodedpicture::bytesOf(expected.size()));
    }

    // 3.6 GB decoded whole: its top-left part is decoded alone, within the limit, holding only
    // the part.
    void partOfAPictureOverTheLimit()
    {
        const QString file = write("vast.jpg", fixtures::uniformJpeg(QSize(30000, 30000)));
        QCOMPARE(errorOf(LoadPicture(file)), 7);
        DecodeBudget budget(qint64(1) << 30);
        QSize natural;
        const auto part = LoadPictureTopLeft(file, QSize(800, 600), &budget, &natural);
        QVERIFY2(part.ok(), qPrintable(part.ok() ? QString() : part.error().message()));
        QCOMPARE(part->size(), QSize(800, 600));
        QCOMPARE(natural, QSize(30000, 30000));
        QCOMPARE(budget.peak(), QFileInfo(file).size() + decodedpicture::bytesOf(QSize(800, 600)));
    }

    void everyOrientationStandsUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("intel");
        QTest::addColumn<QSize>("size");
        for (int o = 1; o <= 8; ++o) {
            QTest::addRow("%d, Motorola order", o) << o << false << QSize(41, 23);
            QTest::addRow("%d, Intel order", o) << o << true << QSize(41, 23);
        }
        QTest::newRow("out of range: as stored") << 9 << false << QSize(41, 23);
        QTest::newRow("zero: as stored") << 0 << true << QSize(41, 23);
        // Big pictures' pixels live in memory of their own: turned and mirrored in place.
        for (int o : {2, 3, 6})
            QTest::addRow("%d, big", o) << o << false << QSize(2050, 1100);
    }
    void everyOrientationStandsUpright()
    {
        QFETCH(int, orientation);
        QFETCH(bool, intel);
        QFETCH(QSize, size);
        const QByteArray plain = encode(fixtures::photoLike(size.width(), size.height()), {});
        const auto stored = LoadPictureData(plain);
        QVERIFY(stored.ok());
        const QByteArray bytes = fixtures::withExifOrientation(
            plain, orientation, intel ? fixtures::ExifOrder::Intel : fixtures::ExifOrder::Motorola);
        const auto picture = LoadPictureData(bytes);
        QVERIFY(picture.ok());
        const bool turned = orientation >= 5 && orientation <= 8;
        QCOMPARE(picture->size(), turned ? stored->size().transposed() : stored->size());
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                const QPoint from = storedPixel(orientation, stored->size(), x, y);
                if (picture->pixel(x, y) != stored->pixel(from))
                    QFAIL(qPrintable(QStringLiteral("%1,%2 from %3,%4").arg(x).arg(y).arg(from.x()).arg(from.y())));
            }
    }

    // Inks to colours through the press profile (the files carry none): Adobe's writers store
    // them inverted, other CMYK files as they are; YCCK is Adobe's alone.
    void cmykGivesItsColours_data()
    {
        QTest::addColumn<Coding>("coding");
        QTest::newRow("Adobe CMYK, inverted") << Coding(JCS_CMYK, 1, 1);
        QTest::newRow("Adobe YCCK") << Coding(JCS_YCCK, 1, 1);
        QTest::newRow("Adobe YCCK, progressive") << Coding(JCS_YCCK, 2, 2, true);
        Coding plain{JCS_CMYK, 1, 1};
        plain.adobe = false;
        QTest::newRow("CMYK without an Adobe marker") << plain;
    }
    void cmykGivesItsColours()
    {
        QFETCH(Coding, coding);
        QImage patches(64, 64, QImage::Format_ARGB32);  // all four bytes kept as given
        const quint32 ink[4] = {inks(0, 255, 255, 0), inks(255, 0, 255, 0), inks(0, 0, 0, 128), inks(255, 255, 0, 0)};
        const QByteArray press = colourfixtures::fromSystem(colour::pressProfilePath());
        QVERIFY(!press.isEmpty());
        QRgb colour[4];
        for (int i = 0; i < 4; ++i)
            colour[i] = colourfixtures::lcmsSrgb(press, ink[i], colourfixtures::Pixels::Cmyk);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                patches.setPixel(x, y, ink[(y / 32) * 2 + x / 32]);
        const auto picture = LoadPictureData(encode(patches, coding, 95));
        QVERIFY(picture.ok());
        QCOMPARE(picture->format(), QImage::Format_RGB32);
        for (int i = 0; i < 4; ++i) {
            const QRgb got = picture->pixel(16 + 32 * (i % 2), 16 + 32 * (i / 2));
            QVERIFY2(near(got, colour[i], 6),
                     qPrintable(QStringLiteral("patch %1: %2 vs %3").arg(i).arg(hex(got), hex(colour[i]))));
        }
    }

    // The same coefficients, however they are sent: progressive and arithmetic files decode to
    // the baseline file's pixels.
    void codingsDecodeAlike_data()
    {
        QTest::addColumn<Coding>("coding");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        for (const auto& [h, v] : {std::pair{2, 2}, std::pair{1, 1}}) {
            const QByteArray s = QStringLiteral("%1x%2").arg(h).arg(v).toLatin1();
            QTest::addRow("progressive %s", s.constData()) << Coding(JCS_YCbCr, h, v, true) << h << v;
            QTest::addRow("arithmetic %s", s.constData()) << Coding(JCS_YCbCr, h, v, false, true) << h << v;
            QTest::addRow("progressive arithmetic %s", s.constData()) << Coding(JCS_YCbCr, h, v, true, true) << h << v;
        }
    }
    void codingsDecodeAlike()
    {
        QFETCH(Coding, coding);
        QFETCH(int, h);
        QFETCH(int, v);
        const QImage source = fixtures::photoLike(123, 77);
        const auto baseline = LoadPictureData(encode(source, {JCS_YCbCr, h, v}));
        const auto other = LoadPictureData(encode(source, coding));
        QVERIFY(baseline.ok());
        QVERIFY2(other.ok(), qPrintable(other.ok() ? QString() : other.error().message()));
        QCOMPARE(other->size(), source.size());
        QCOMPARE(maxDifference(*other, *baseline), 0);
        // And both are the picture, within JPEG's loss on this noisy one.
        QVERIFY(meanDifference(*baseline, source) < 12);
    }

    // A progressive picture makes libjpeg keep every coefficient at any scale: a reduced decode
    // waits for that memory as well as for its small picture.
    void severalScansReserveTheirCoefficients()
    {
        const QSize size(800, 600);
        const QImage source = fixtures::photoLike(size.width(), size.height());
        const QString progressive = write("p.jpg", encode(source, {JCS_YCbCr, 1, 1, true}));
        const QString baseline = write("b.jpg", encode(source, {JCS_YCbCr, 1, 1}));
        const auto tiny = [](QSize) { return QSize(10, 10); };
        DecodeBudget budget(qint64(1) << 30);
        QVERIFY(LoadPictureReduced(progressive, nullptr, tiny, &budget).ok());
        const qint64 reduced = decodedpicture::bytesOf(QSize(100, 75));
        QCOMPARE(budget.peak(), QFileInfo(progressive).size() + reduced + coefficientsOf444(size, 3));
        DecodeBudget other(qint64(1) << 30);
        QVERIFY(LoadPictureReduced(baseline, nullptr, tiny, &other).ok());
        QCOMPARE(other.peak(), QFileInfo(baseline).size() + reduced);
        // A decode held to a share of memory (read-ahead's) counts them too.
        const qint64 share = decodedpicture::bytesOf(size) + 4096;
        QCOMPARE(errorOf(LoadPicture(progressive, nullptr, share)), 7);
        QCOMPARE(errorOf(LoadPicture(baseline, nullptr, share)), 0);
    }

    // A few hundred bytes of progressive JPEG whose frame claims 18694 x 19014: even at 1/8 its
    // coefficients would be over 2 GB. Refused before libjpeg allocates them or anything waits
    // in the budget.
    void hugeProgressiveFrameIsRefused()
    {
        const QByteArray small = encode(fixtures::photoLike(8, 8), {JCS_YCbCr, 1, 1, true});
        QVERIFY(small.size() < 1024);
        const QByteArray bytes = claiming(small, QSize(18694, 19014));
        const QString file = write("huge-progressive.jpg", bytes);
        QVERIFY(coefficientsOf444(QSize(18694, 19014), 3) > decodedpicture::limitBytes());
        DecodeBudget budget(qint64(1) << 30);
        QCOMPARE(errorOf(LoadPictureData(bytes)), 7);
        QCOMPARE(errorOf(LoadPicture(file, &budget)), 7);
        QSize natural;
        QCOMPARE(errorOf(LoadPictureReduced(
                     file, &natural, [](QSize) { return QSize(1, 1); }, &budget)),
                 7);
        QCOMPARE(natural, QSize(18694, 19014));
        QCOMPARE(errorOf(LoadPictureTopLeft(file, QSize(64, 64), &budget)), 7);
        QCOMPARE(budget.peak(), QFileInfo(file).size());  // its few hundred bytes, nothing more
        // The same frame sent in one scan keeps no coefficients: its 1/8 fits.
        const QByteArray single = claiming(encode(fixtures::photoLike(8, 8), {JCS_YCbCr, 1, 1}), QSize(18694, 19014));
        QCOMPARE(errorOf(LoadPictureReduced(
                     write("huge-baseline.jpg", single), &natural, [](QSize) { return QSize(1, 1); }, &budget)),
                 481);
    }

    void embeddedProfileIsConvertedToSrgb()
    {
        QImage wide(32, 32, QImage::Format_RGB32);
        wide.fill(qRgb(60, 170, 90));
        const QColorSpace adobe(QColorSpace::AdobeRgb);
        Coding coding{JCS_YCbCr, 1, 1};
        coding.icc = adobe.iccProfile();
        QVERIFY(!coding.icc.isEmpty());
        QImage expected = wide;
        expected.setColorSpace(adobe);
        expected.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
        QVERIFY(!near(expected.pixel(16, 16), wide.pixel(16, 16), 10));
        const auto tagged = LoadPictureData(encode(wide, coding, 100));
        const auto untagged = LoadPictureData(encode(wide, {JCS_YCbCr, 1, 1}, 100));
        QVERIFY(tagged.ok() && untagged.ok());
        QVERIFY2(near(tagged->pixel(16, 16), expected.pixel(16, 16), 3),
                 qPrintable(hex(tagged->pixel(16, 16)) + " vs " + hex(expected.pixel(16, 16))));
        QVERIFY(near(untagged->pixel(16, 16), wide.pixel(16, 16), 3));
        QCOMPARE(tagged->format(), QImage::Format_RGB32);
    }
};

QTEST_GUILESS_MAIN(JpegDecoderTest)
#include "tst_jpeg_decoder.moc"
