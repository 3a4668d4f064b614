/*
 * Tests error messages, the Result and Status error carriers, unit conversion with half-to-even
 * rounding, and how the command line is split between the toolkit and the picture name. Most tests
 * are table-driven, each row holding an input and the expected output. The last test runs the same
 * argv through the free function processinfo::commandArgument and through
 * processinfo::CommandLine, which must give the same argument.
 */
#include "pictures/VbError.h"
#include "platform/ProcessInfo.h"
#include "platform/Units.h"

#include <QtTest>
#include <vector>

class ErrorsUnitsTest : public QObject {
    Q_OBJECT
private slots:
    void messageIsDescriptionThenNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        // The message is the description, a full stop, then "Error" and the number.
        QTest::newRow("7") << 7 << "Memoria insuficiente. Error 7";
        QTest::newRow("53") << 53 << "No se ha encontrado el archivo. Error 53";
        QTest::newRow("68") << 68 << "Dispositivo no disponible. Error 68";
        QTest::newRow("75") << 75 << "Error de acceso a la ruta o al archivo. Error 75";
        QTest::newRow("76") << 76 << "No se ha encontrado la ruta de acceso. Error 76";
        QTest::newRow("380") << 380 << "El valor de la propiedad no es válido. Error 380";
        QTest::newRow("481") << 481 << "La imagen no es válida. Error 481";
        QTest::newRow("32755") << 32755 << "Se ha cancelado el cuadro de diálogo. Error 32755";
    }
    void messageIsDescriptionThenNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        const VbError e = VbError::fromNumber(number);
        QCOMPARE(e.number, number);
        QCOMPARE(e.message(), message);
    }

    void resultCarriesValueOrError()
    {
        Result<int> good(5);
        QVERIFY(good.ok());
        QCOMPARE(*good, 5);
        // A Result built from an error is false when tested, and its error keeps the number (53
        // for kFileNotFound).
        Result<int> bad(VbError::fromNumber(vberr::kFileNotFound));
        QVERIFY(!bad);
        QCOMPARE(bad.error().number, 53);
        // valueOr gives the fallback 9 because there is no value.
        QCOMPARE(bad.valueOr(9), 9);
        // A default-built Status means success; one built from a VbError means failure.
        Status fine;
        QVERIFY(fine.ok());
        Status failed = VbError::fromNumber(vberr::kCancel);
        QVERIFY(!failed);
        QCOMPARE(failed.error().number, 32755);
    }

    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Exact halves go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and 8.5 gives 8, while
        // 1.5 and 11.5 round up to 2 and 12.
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("8.5") << 8.5 << 8;
        QTest::newRow("11.5") << 11.5 << 12;
        QTest::newRow("411.5") << 411.5 << 412;
        // A value that is not a tie rounds normally: 2.6 gives 3.
        QTest::newRow("2.6") << 2.6 << 3;
        // Negative ties also go to the even neighbour: -1.5 gives -2, and -0.5 gives 0.
        QTest::newRow("-1.5") << -1.5 << -2;
    }
    void roundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(units::roundHalfEven(value), rounded);
    }

    void scalesBetweenUnits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("expected");
        // From the row names, unit 5 is inches, 1 is twips and 3 is pixels: an inch is 1440 twips,
        // a pixel is 15 twips (1500 gives 100), and an inch is 96 pixels (48 gives 0.5).
        QTest::newRow("inch to twips") << 1.0 << 5 << 1 << 1440.0;
        QTest::newRow("twips to pixels") << 1500.0 << 1 << 3 << 100.0;
        QTest::newRow("pixels to inches") << 48.0 << 3 << 5 << 0.5;
        // 8.27 inches times 96 pixels per inch gives 793.92.
        QTest::newRow("inches to pixels") << 8.27 << 5 << 3 << 793.92;
        QTest::newRow("twips to inches") << 11906.0 << 1 << 5 << 11906.0 / 1440.0;
    }
    void scalesBetweenUnits()
    {
        QFETCH(double, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, expected);
        QCOMPARE(units::ScaleX(value, units::ScaleUnit(from), units::ScaleUnit(to)), expected);
        // X and Y use the same factors, so one expected value serves both axes.
        QCOMPARE(units::ScaleY(value, units::ScaleUnit(from), units::ScaleUnit(to)), expected);
    }

    void twipsAndPixels()
    {
        QCOMPARE(units::twipsToPixels(1500), 100);
        QCOMPARE(units::twipsToPixels(22.5), 2);  // 1.5 -> 2
        QCOMPARE(units::twipsToPixels(37.5), 2);  // 2.5 -> 2
        // pixelsToTwips multiplies by 15 with no rounding, since 100 pixels give exactly 1500
        // twips.
        QCOMPARE(units::pixelsToTwips(100), 1500);
    }

    // Everything after the program is the picture's name, whatever it looks like; the toolkit
    // gets only what comes before a "--".
    void commandArgumentIsSplitBeforeTheToolkit_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("toolkitCount");
        QTest::newRow("none") << QStringList{"nimbora"} << QString() << 1;
        QTest::newRow("one") << QStringList{"nimbora", "/tmp/a b.jpg"} << "/tmp/a b.jpg" << 1;
        // Arguments after the program name are joined with single spaces into one name, so
        // "/tmp/a" and "b.jpg" become "/tmp/a b.jpg".
        QTest::newRow("split path") << QStringList{"nimbora", "/tmp/a", "b.jpg"} << "/tmp/a b.jpg" << 1;
        QTest::newRow("like a toolkit option") << QStringList{"nimbora", "-style=x.jpg"} << "-style=x.jpg" << 1;
        // Without a "--", even toolkit-like options belong to the name, and the toolkit gets only
        // the program name.
        QTest::newRow("like an option with a value") << QStringList{"nimbora", "-platform"} << "-platform" << 1;
        QTest::newRow("after --") << QStringList{"nimbora", "--", "-platform"} << "-platform" << 1;
        // Everything before "--" goes to the toolkit, so the count of 3 covers the program name,
        // "-platform" and "xcb".
        QTest::newRow("toolkit options before --")
            << QStringList{"nimbora", "-platform", "xcb", "--", "-a.jpg"} << "-a.jpg" << 3;
        // Only the first "--" splits the line; a later one is part of the name.
        QTest::newRow("a second -- is part of the name") << QStringList{"nimbora", "--", "--"} << "--" << 1;
        QTest::newRow("-- alone") << QStringList{"nimbora", "--"} << QString() << 1;
    }
    void commandArgumentIsSplitBeforeTheToolkit()
    {
        QFETCH(QStringList, argv);
        QFETCH(QString, argument);
        QFETCH(int, toolkitCount);
        QCOMPARE(processinfo::commandArgument(argv), argument);

        std::vector<QByteArray> bytes;
        std::vector<char*> raw;
        for (const QString& a : argv)
            bytes.push_back(a.toUtf8());
        // Pointers are taken only after every string is in the vector, so later growth of the
        // vector cannot move the arrays under them; bytes also stays alive while line is in use.
        for (QByteArray& b : bytes)
            raw.push_back(b.data());
        // A null pointer ends the array in the usual argv way; it is not counted in argc.
        raw.push_back(nullptr);
        processinfo::CommandLine line(int(argv.size()), raw.data());
        QCOMPARE(line.argument(), argument);
        QCOMPARE(line.toolkitArgc(), toolkitCount);
        QStringList toolkit;
        for (int i = 0; i < line.toolkitArgc(); ++i)
            toolkit << QString::fromUtf8(line.toolkitArgv()[i]);
        // The toolkit's arguments must be the leading part of argv, unchanged.
        QCOMPARE(toolkit, argv.mid(0, toolkitCount));
        // The toolkit array must also end in a null pointer right after its last argument.
        QCOMPARE(line.toolkitArgv()[toolkitCount], nullptr);
    }
};

// These tests use no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ErrorsUnitsTest)
#include "tst_errors_units.moc"
