// The shooting details in our own properties sheet: read from the EXIF of JPEGs written with
// known fields in both byte orders, labelled in Spanish, numbers in the user's locale, missing
// fields left out; damaged EXIF never stops the sheet.
#include "pictures/ShootingDetails.h"
#include "platform/PropertiesDialog.h"
#include "support/DngWriter.h"
#include "support/FixtureTools.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"
#include "support/TiffBuilder.h"

#include <QBuffer>
#include <QFormLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Every row of the sheet as "label value", in order.
QStringList rows(const QDialog& dialog)
{
    // Labels and values are joined with one blank. Rows whose label or field is not a QLabel are
    // left out.
    QStringList texts;
    const auto* form = dialog.findChild<QFormLayout*>();
    // When the dialog has no form layout, the loop never runs and an empty list comes back.
    for (int row = 0; form && row < form->rowCount(); ++row) {
        const auto* name = form->itemAt(row, QFormLayout::LabelRole);
        const auto* value = form->itemAt(row, QFormLayout::FieldRole);
        const auto* nameLabel = name ? qobject_cast<QLabel*>(name->widget()) : nullptr;
        const auto* valueLabel = value ? qobject_cast<QLabel*>(value->widget()) : nullptr;
        if (nameLabel && valueLabel)
            texts << nameLabel->text() + QLatin1Char(' ') + valueLabel->text();
    }
    return texts;
}

// The rows after the file's own (the last of which is its pixel size).
QStringList shootingRows(const QDialog& dialog)
{
    // Row names carry their colon, so startsWith matches the size row exactly.
    const QStringList all = rows(dialog);
    for (int i = 0; i < all.size(); ++i)
        if (all[i].startsWith(QStringLiteral("Dimensiones:")))
            return all.mid(i + 1);
    // When no size row exists, a single sentinel row comes back, so a compare with an expected
    // list fails and shows why.
    return {QStringLiteral("no pixel size row")};
}

QByteArray plainJpeg()
{
    // A 40 x 30 JPEG with no EXIF, used alone for the no-EXIF row and as the carrier for every
    // built EXIF block.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    fixtures::quadrants(40, 30).save(&buffer, "jpeg");
    return jpeg;
}

using Fields = std::function<void(fixtures::TiffBuilder&)>;

QByteArray exifJpeg(bool little, const Fields& fields)
{
    // The flag picks the byte order of the TIFF block, so each field set is checked in both
    // orders.
    fixtures::TiffBuilder tiff(little);
    fields(tiff);
    // The built TIFF block is put into a fresh plain JPEG as its EXIF segment.
    return fixtures::withExifBlock(plainJpeg(), tiff.build());
}

// A camera's full set: Canon's names, every field the sheet shows.
void everyField(fixtures::TiffBuilder& t)
{
    // Directory 0 is the main one. addIfd returns new directory indexes, and pointTo links them
    // from directory 0 so that they can be found.
    const int exif = t.addIfd(), gps = t.addIfd();
    t.ascii(0, 0x010F, "Canon");
    t.ascii(0, 0x0110, "Canon EOS 80D");
    t.shorts(0, 0x0112, {6});
    t.pointTo(0, 0x8769, exif);
    t.pointTo(0, 0x8825, gps);
    t.rationals(exif, 0x829A, {{1, 250}});
    // 56/10 is shown as f/5,6 with the Spanish decimal comma.
    t.rationals(exif, 0x829D, {{56, 10}});
    t.shorts(exif, 0x8827, {400});
    t.ascii(exif, 0x9003, "2024:05:17 14:03:22");
    t.shorts(exif, 0x9209, {16});  // not fired, compulsory mode
    t.rationals(exif, 0x920A, {{50, 1}});
    t.shorts(exif, 0xA001, {1});
    t.shorts(exif, 0xA405, {80});
    t.ascii(exif, 0xA434, "EF-S18-135mm f/3.5-5.6 IS USM");
    t.ascii(gps, 1, "N");
    // Degrees, minutes and seconds: 40 + 30/60 = 40.5 north, and below 3 + 45/60 = 3.75 west,
    // shown as "O".
    t.rationals(gps, 2, {{40, 1}, {30, 1}, {0, 1}});
    t.ascii(gps, 3, "W");
    t.rationals(gps, 4, {{3, 1}, {45, 1}, {0, 1}});
}

// Only some: a Nikon with no lens, place or date.
void someFields(fixtures::TiffBuilder& t)
{
    // Sets fewer fields, so the sheet must leave out the rows it has no value for.
    const int exif = t.addIfd();
    t.ascii(0, 0x010F, "NIKON CORPORATION");
    t.ascii(0, 0x0110, "NIKON D750");
    t.pointTo(0, 0x8769, exif);
    // A whole second, 2/1, is shown as "2 s" and not as a fraction.
    t.rationals(exif, 0x829A, {{2, 1}});
    t.rationals(exif, 0x829D, {{8, 1}});
    t.shorts(exif, 0x8827, {100});
    t.shorts(exif, 0x9209, {1});
}

QStringList everyFieldRows()
{
    // The date is formatted with the same Spanish long format the sheet is expected to use, so the
    // test does not fix a spelled-out month.
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    return {QStringLiteral("Cámara: Canon EOS 80D"),
            QStringLiteral("Objetivo: EF-S18-135mm f/3.5-5.6 IS USM"),
            QStringLiteral("Exposición: 1/250 s"),
            QStringLiteral("Apertura: f/5,6"),
            QStringLiteral("Sensibilidad ISO: 400"),
            QStringLiteral("Distancia focal: 50 mm (80 mm en 35 mm)"),
            QStringLiteral("Flash: No disparado"),
            QStringLiteral("Fecha de la toma: ") + spanish.toString(QDate(2024, 5, 17), QLocale::LongFormat)
                + QStringLiteral(", 14:03:22"),
            QStringLiteral("Posición GPS: 40,500000° N, 3,750000° O"),
            QStringLiteral("Orientación: Girada 90° a la derecha"),
            QStringLiteral("Perfil de color: sRGB")};
}

}  // namespace

class ShootingDetailsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        return fixtures::writeFile(path, bytes) ? path : QString();
    }

private slots:
    // The Spanish locale is the default for every case, so numbers show a decimal comma, as in
    // f/5,6 and 40,500000°.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void theSheetShowsWhatTheCameraRecorded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        // Five rows, the same for either byte order, in the sheet's fixed order.
        const QStringList some{QStringLiteral("Cámara: NIKON D750"), QStringLiteral("Exposición: 2 s"),
                               QStringLiteral("Apertura: f/8"), QStringLiteral("Sensibilidad ISO: 100"),
                               QStringLiteral("Flash: Disparado")};
        QTest::newRow("every field, intel") << exifJpeg(true, everyField) << everyFieldRows();
        QTest::newRow("every field, motorola") << exifJpeg(false, everyField) << everyFieldRows();
        QTest::newRow("some fields, intel") << exifJpeg(true, someFields) << some;
        QTest::newRow("some fields, motorola") << exifJpeg(false, someFields) << some;
        QTest::newRow("no exif") << plainJpeg() << QStringList();
        QTest::newRow("maker only") << exifJpeg(true, [](fixtures::TiffBuilder& t) { t.ascii(0, 0x010F, "Pentax"); })
                                    << QStringList{QStringLiteral("Cámara: Pentax")};
        // A RAW carries its details in its own TIFF directories.
        QTest::newRow("camera raw") << fixtures::dng(fixtures::quadrants(32, 24), fixtures::quadrants(8, 6), 8)
                                    << QStringList{QStringLiteral("Cámara: Nimbora Test DNG"),
                                                   QStringLiteral("Orientación: Girada 90° a la izquierda")};
    }
    void theSheetShowsWhatTheCameraRecorded()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        // Every row, even the RAW one, is written as photo.jpg, so the name row is the same each
        // time.
        const QString path = write(QStringLiteral("photo.jpg"), file);
        const PropertiesDialog dialog(path);
        QCOMPARE(shootingRows(dialog), expected);
        QCOMPARE(rows(dialog).first(), QStringLiteral("Nombre: photo.jpg"));
    }

    // Damaged EXIF: the sheet still opens with the file's rows, what can be read is shown and
    // bounded, and a reading that fails is logged.
    void damagedExifNeverStopsTheSheet_data()
    {
        // logged says whether the damaged read must leave at least one line in the debug log.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("logged");
        const QByteArray good = exifJpeg(true, everyField);
        QByteArray farDirectory = exifJpeg(true, everyField);
        // Four bytes at offset 16 (2 + 4 + 6 + 4) of a copy of the good file are overwritten with
        // a large value.
        farDirectory.replace(2 + 4 + 6 + 4, 4, QByteArray("\xf0\xff\xff\x7f", 4));
        // exiv2 finds no directory there and says nothing: the sheet shows no details.
        QTest::newRow("first directory past the end") << farDirectory << false;
        QByteArray manyEntries = good;
        // Two bytes at offset 20 (2 + 4 + 6 + 8) are set to 0xffff.
        manyEntries.replace(2 + 4 + 6 + 8, 2, QByteArray("\xff\xff", 2));
        QTest::newRow("more entries than bytes") << manyEntries << true;
        // Only the first 72 bytes (2 + 4 + 6 + 60) are kept, so the EXIF block ends partway
        // through.
        QTest::newRow("exif block cut") << good.left(2 + 4 + 6 + 60) << true;
        QTest::newRow("long maker") << exifJpeg(true, [](fixtures::TiffBuilder& t) {
            // A 100000-character maker string, which the sheet must still show within the row
            // length bound below.
            t.ascii(0, 0x010F, QByteArray(100000, 'x'));
        }) << false;
        QTest::newRow("zero denominators") << exifJpeg(false, [](fixtures::TiffBuilder& t) {
            const int exif = t.addIfd();
            t.pointTo(0, 0x8769, exif);
            // Zero denominators, one of them 0/0, must not produce inf or nan in any row.
            t.rationals(exif, 0x829A, {{1, 0}});
            t.rationals(exif, 0x829D, {{0, 0}});
            t.rationals(exif, 0x920A, {{5, 0}});
        }) << false;
    }
    void damagedExifNeverStopsTheSheet()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, logged);
        const QString path = write(QStringLiteral("damaged.jpg"), file);
        // Turns on the debug category used for picture logging, so a failed reading leaves lines
        // that LogCapture::lines() returns.
        const LogCapture log(QStringLiteral("nimbora.pictures.debug=true"));
        const PropertiesDialog dialog(path);
        QVERIFY(rows(dialog).first().startsWith(QStringLiteral("Nombre:")));
        if (logged)
            QVERIFY(!LogCapture::lines().isEmpty());
        else if (file.size() < 4096)
            QVERIFY2(shootingRows(dialog).isEmpty(), qPrintable(shootingRows(dialog).join(QLatin1Char('|'))));
        // Whatever rows do appear must stay under 120 characters and contain no inf or nan text.
        for (const QString& row : shootingRows(dialog)) {
            QVERIFY2(row.size() < 120, qPrintable(row.left(200)));
            QVERIFY2(!row.contains(QStringLiteral("inf")) && !row.contains(QStringLiteral("nan")), qPrintable(row));
        }
    }
};

QTEST_MAIN(ShootingDetailsTest)
#include "tst_shooting_details.moc"
