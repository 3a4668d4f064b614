/*
 * Checks the printer text helpers. printertexts turns paper size, paper bin, quality and
 * orientation codes into display texts. margintext reads the number at the start of typed text and
 * writes a number back in a locale's general form. Paper-size texts get whole inches from
 * wholeInches, which rounds halves to even at 1440 twips per inch. A round trip through a
 * comma-decimal locale must give back the same float.
 */
#include "print/MarginText.h"
#include "print/PrinterTexts.h"

#include <QTest>

class TestPrinterTexts : public QObject {
    Q_OBJECT
private slots:
    void paperSize_data();
    void paperSize();
    void paperBin_data();
    void paperBin();
    void qualityAndOrientation();
    void wholeInchesRoundsHalfToEven();
    void leadingNumber_data();
    void leadingNumber();
    void generalText();
    void commaLocaleRoundTrip();
};

void TestPrinterTexts::paperSize_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<QString>("text");
    // 12240 / 1440 is 8.5, which goes to the even 8; 15840 / 1440 is exactly 11.
    QTest::newRow("letter 8.5 rounds to 8") << 1 << 12240 << 15840 << "Letter - Width 8' x Height 11'";
    QTest::newRow("a4") << 9 << 11906 << 16838 << "A4 - Width 8' x Height 12'";
    // Codes without a name fall back to a generic text that still carries both inch counts.
    QTest::newRow("unknown code") << 300 << 11906 << 16838 << "Tamaño - Ancho 8' x Height 12'";
    QTest::newRow("42 is not named") << 42 << 11906 << 16838 << "Tamaño - Ancho 8' x Height 12'";
    QTest::newRow("257 is not named") << 257 << 11906 << 16838 << "Tamaño - Ancho 8' x Height 12'";
    QTest::newRow("43") << 43 << 1440 << 2880 << "J.Posted - Width 1' x Height 2'";
    QTest::newRow("fan fold german") << 40 << 1440 << 2880 << "Fan Fold Standard German - Width 1' x Height 2'";
    // The name follows the code, but the inches come from the page's measures passed in.
    QTest::newRow("size from page, not table") << 8 << 11906 << 16838 << "A3 - Width 8' x Height 12'";
    QTest::newRow("259") << 259 << 0 << 0 << "Maximum 1 - Width 0' x Height 0'";
}

void TestPrinterTexts::paperSize()
{
    QFETCH(int, code);
    QFETCH(int, widthTwips);
    QFETCH(int, heightTwips);
    QFETCH(QString, text);
    QCOMPARE(printertexts::paperSizeText(code, printertexts::wholeInches(widthTwips),
                                         printertexts::wholeInches(heightTwips)),
             text);
}

void TestPrinterTexts::paperBin_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes 7 and 265 give the same text. Unnamed codes, negative ones included, give a generic
    // text ending in the number.
    QTest::newRow("7") << 7 << "Auto Select";
    QTest::newRow("265") << 265 << "Auto Select";
    QTest::newRow("14") << 14 << "Cassette";
    QTest::newRow("268") << 268 << "Sheet Feeder - Bin 2";
    QTest::newRow("15") << 15 << "Papel Bin - 15";
    QTest::newRow("12") << 12 << "Papel Bin - 12";
    QTest::newRow("-3") << -3 << "Papel Bin - -3";
}

void TestPrinterTexts::paperBin()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(printertexts::paperBinText(code), text);
}

void TestPrinterTexts::qualityAndOrientation()
{
    QCOMPARE(printertexts::qualityText(600), QStringLiteral("600 DPI"));
    QCOMPARE(printertexts::qualityText(-4), QStringLiteral("-4 DPI"));
    // 65535 read as a signed 16-bit value is -1.
    QCOMPARE(printertexts::qualityText(65535), QStringLiteral("-1 DPI"));  // held as 16 bits
    QCOMPARE(printertexts::orientationText(1), QStringLiteral("Portrait"));
    QCOMPARE(printertexts::orientationText(2), QStringLiteral("Landscape"));
    // Any orientation other than 1 or 2 gives a generic text with the number.
    QCOMPARE(printertexts::orientationText(0), QStringLiteral("Orientación - 0"));
}

void TestPrinterTexts::wholeInchesRoundsHalfToEven()
{
    QCOMPARE(printertexts::wholeInches(12240), 8);   // 8.5
    QCOMPARE(printertexts::wholeInches(16560), 12);  // 11.5
    QCOMPARE(printertexts::wholeInches(15840), 11);
}

void TestPrinterTexts::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // A text with no leading number gives 0. Blanks anywhere are skipped, so "1 2" reads as 12.
    // Reading stops at the first character that cannot continue a number, as in "0.75cm". An
    // exponent is accepted.
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("trailing point") << "1." << 1.0;
    QTest::newRow("leading blank") << " 2" << 2.0;
    QTest::newRow("blanks inside") << "1 2" << 12.0;
    QTest::newRow("number then letters") << "0.75cm" << 0.75;
    QTest::newRow("negative") << "-1.5" << -1.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("exponent") << "1E1" << 10.0;
    QTest::newRow("lone sign") << "-" << 0.0;
}

void TestPrinterTexts::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(margintext::leadingNumber(text, QLocale::c()), value);
}

void TestPrinterTexts::generalText()
{
    const QLocale c = QLocale::c();
    // The float 50/96 shows seven significant digits. Whole values show no point, and -0 shows as
    // "0".
    QCOMPARE(margintext::generalText(float(50.0 / 96), c), QStringLiteral("0.5208333"));
    QCOMPARE(margintext::generalText(float(96.0 / 96), c), QStringLiteral("1"));
    QCOMPARE(margintext::generalText(1.0, c), QStringLiteral("1"));
    QCOMPARE(margintext::generalText(0.25, c), QStringLiteral("0.25"));
    QCOMPARE(margintext::generalText(-0.0, c), QStringLiteral("0"));
}

void TestPrinterTexts::commaLocaleRoundTrip()
{
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QString shown = margintext::generalText(float(50.0 / 96), es);
    QCOMPARE(shown, QStringLiteral("0,5208333"));
    // Reading the comma text with the same locale gives back exactly the float that was written.
    QCOMPARE(float(margintext::leadingNumber(shown, es)), float(50.0 / 96));
    // A trailing comma is accepted, like a trailing point in the C locale.
    QCOMPARE(margintext::leadingNumber(QStringLiteral("1,"), es), 1.0);
}

QTEST_GUILESS_MAIN(TestPrinterTexts)
#include "tst_printertexts.moc"
