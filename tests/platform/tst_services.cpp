/*
 * Test cases for the platform services behind the program: INI settings per application, starting
 * programs, the desktop properties call, paper and tray codes, the system printer's fallback, the
 * busy cursor and the Spanish Qt translations. Each case is independent. The settings case refuses
 * to run unless XDG_CONFIG_HOME points away from the user's real configuration. The fakes case
 * checks that FakeServices records every call and answers message boxes from a queue, so other
 * tests can script dialogs without a screen.
 */
#include "platform/BusyCursor.h"
#include "platform/PaperCodes.h"
#include "platform/Printer.h"
#include "platform/ProgramStarter.h"
#include "platform/SettingNames.h"
#include "platform/ShellProperties.h"
#include "platform/Translations.h"
#include "platform/Units.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    // Each named value lands in its application's INI file under its section and key, and reads
    // back; a value never written reads as its default.
    void settingsGoToAnIniFilePerApplication_data()
    {
        // The index into settingnames::kAll. Each data row must use the position of its setting in
        // that table.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("sectionAndKey");
        QTest::addColumn<QString>("neverWritten");
        // The default handed to readSetting below. Rows 2 and 3 expect it back when nothing was
        // written, while rows 0 and 1 expect an empty string.
        const QString made = QStringLiteral("file:///usr/share/nimbora/inicio.html");
        QTest::newRow("last thumbnail folder") << 0 << "Nimbora"
                                               << "Settings/Last Path" << QString();
        QTest::newRow("show pause") << 1 << "Solvanta"
                                    << "Nimbora -/Show de imagenes: Tiempo" << QString();
        QTest::newRow("home page") << 2 << "Nimbora"
                                   << "Navegador/PaginaInicio" << made;
        QTest::newRow("guest book") << 3 << "Nimbora"
                                    << "Navegador/LibroVisitas" << made;
    }
    void settingsGoToAnIniFilePerApplication()
    {
        QFETCH(int, row);
        QFETCH(QString, application);
        QFETCH(QString, sectionAndKey);
        QFETCH(QString, neverWritten);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // Refuses to run unless the config folder is redirected, because the case deletes and
        // rewrites the settings files.
        QVERIFY2(!config.isEmpty() && !config.startsWith(QDir::homePath() + "/.config"),
                 "tests need their own XDG_CONFIG_HOME");
        const SettingName& name = settingnames::kAll[row];
        const QString file = IniSettingsStore::fileOf(application);
        // fileOf must resolve inside the redirected folder, or the remove below could hit a real
        // file.
        QVERIFY(file.startsWith(config));
        // Starting from no file at all is what lets the first read show the never-written value.
        QFile::remove(file);
        IniSettingsStore store;
        QCOMPARE(readSetting(store, name, QStringLiteral("file:///usr/share/nimbora/inicio.html")), neverWritten);
        // A non-ASCII character checks that the value goes through the INI file without damage.
        QVERIFY(writeSetting(store, name, "/home/ana/fotos á").ok());
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(sectionAndKey).toString(), QString("/home/ana/fotos á"));
        // What a user writes into the file is read back.
        {
            // Kept in its own scope so the QSettings destructor flushes the change to disk before
            // the store reads again.
            QSettings byHand(file, QSettings::IniFormat);
            byHand.setValue(sectionAndKey, "https://example.net/");
        }
        QCOMPARE(readSetting(store, name), QString("https://example.net/"));
        // An empty section finds nothing, so the default "x" comes back.
        QCOMPARE(store.GetSetting(application, "", name.key, "x"), QString("x"));
    }

    void programThatIsNotThereIsAnError_data()
    {
        QTest::addColumn<QString>("commandLine");
        // Each form of command line, including an empty one, must fail with error 53 rather than
        // start anything.
        QTest::newRow("unknown name") << "nimbora-no-such-program --x";
        QTest::newRow("missing path") << "/nonexistent/folder/tool.exe a b";
        QTest::newRow("windows path") << "C:\\Windows\\notepad.exe";
        QTest::newRow("empty") << "";
    }
    void programThatIsNotThereIsAnError()
    {
        QFETCH(QString, commandLine);
        ProcessStarter starter;
        const Status status = starter.start(commandLine, windowstyle::kNormalFocus);
        QVERIFY(!status.ok());
        QCOMPARE(status.error().number, 53);
        // When none of the candidates exists, startFirstFound returns the same error 53.
        QCOMPARE(starter.startFirstFound({"nimbora-no-such-1", "/nonexistent/x"}, {}).error().number, 53);
    }

    void fakesRecordAndAnswerFromScript()
    {
        FakeServices fakes;
        Services services = fakes.services();
        // Answers are taken from the queue in call order. The second MsgBox below finds the queue
        // empty and gets kOk.
        fakes.messages.answers.enqueue(msgbox::kNo);
        QCOMPARE(services.messages.MsgBox("¿Seguro?", msgbox::Buttons::YesNo, msgbox::Icon::Question, "Pregunta"),
                 msgbox::kNo);
        QCOMPARE(services.messages.MsgBox("Hecho"), msgbox::kOk);
        QCOMPARE(fakes.messages.calls.size(), 2);
        QCOMPARE(fakes.messages.calls[0].title, QString("Pregunta"));
        // A MsgBox called without a title records the application's default title.
        QCOMPARE(fakes.messages.calls[1].title, QString("Nimbora"));
        QVERIFY(services.programs.start("notepad.exe", 1).ok());
        QCOMPARE(fakes.programs.calls[0].commandLine, QString("notepad.exe"));
        // The fake shell gives error 53 for a missing file, as DesktopShellProperties does in
        // shellPropertiesOfMissingFileIsAnError.
        QCOMPARE(services.shell.show("/no/such/file.jpg").error().number, 53);
        QVERIFY(services.printer.PaintPicture(QImage(2, 2, QImage::Format_RGB32)).ok());
        QVERIFY(services.printer.EndDoc().ok());
        // A single job is recorded once EndDoc closes the document that the one PaintPicture
        // opened.
        QCOMPARE(fakes.printer.jobs.size(), 1);
    }

    void shellPropertiesOfMissingFileIsAnError()
    {
        DesktopShellProperties shell;
        QCOMPARE(shell.show("/no/such/picture.jpg").error().number, 53);
    }

    void paperCodesAgreeWithQt_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        // The sheet at 15 twips per pixel, from its exact size (A4: 210 mm = 11906 twips = 794 px).
        QTest::addColumn<int>("widthPx");
        // With 1440 twips to the inch, Letter at 8.5 x 11 in is 12240 x 15840 twips; divided by 15
        // that gives 816 x 1056.
        QTest::addColumn<int>("heightPx");
        QTest::newRow("letter") << 1 << 216 << 279 << 816 << 1056;
        QTest::newRow("legal") << 5 << 216 << 356 << 816 << 1344;
        QTest::newRow("a3") << 8 << 297 << 420 << 1123 << 1587;
        QTest::newRow("a4") << 9 << 210 << 297 << 794 << 1123;
        QTest::newRow("a5") << 11 << 148 << 210 << 559 << 794;
        QTest::newRow("b4 jis") << 12 << 257 << 364 << 971 << 1376;
        QTest::newRow("b5 jis") << 13 << 182 << 257 << 688 << 971;
        QTest::newRow("envelope dl") << 27 << 110 << 220 << 416 << 831;
        QTest::newRow("envelope c5") << 28 << 162 << 229 << 612 << 866;
        QTest::newRow("c sheet") << 24 << 432 << 559 << 1632 << 2112;
        QTest::newRow("j postcard") << 43 << 100 << 148 << 378 << 559;
    }
    void paperCodesAgreeWithQt()
    {
        QFETCH(int, code);
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        // The code goes to Qt's page id, is checked against Qt's size in millimetres, and then
        // must map back to the same code.
        const QPageSize::PageSizeId id = papercodes::pageSizeIdFromDmPaper(code);
        const QSizeF mm = QPageSize::size(id, QPageSize::Millimeter);
        QCOMPARE(qRound(mm.width()), widthMm);
        QCOMPARE(qRound(mm.height()), heightMm);
        QCOMPARE(int(papercodes::dmPaperFromPageSizeId(id)), code);

        QFETCH(int, widthPx);
        QFETCH(int, heightPx);
        // Rounding half to even. A4's height of 297 mm is 16838 twips, and 16838 / 15 = 1122.53,
        // which becomes 1123.
        const auto pixels = [](int twips) { return units::roundHalfEven(twips / 15.0); };
        const QSize portrait = papercodes::pageTwips(QPageLayout(QPageSize(id), QPageLayout::Portrait, {}));
        QCOMPARE(QSize(pixels(portrait.width()), pixels(portrait.height())), QSize(widthPx, heightPx));
        const QSize landscape = papercodes::pageTwips(QPageLayout(QPageSize(id), QPageLayout::Landscape, {}));
        // Landscape swaps width and height and changes nothing else.
        QCOMPARE(landscape, portrait.transposed());
    }

    void everyNamedCodeMapsBothWays()
    {
        // Every code from 1 to 41, then 43. Each must map to a named Qt page size, not Custom.
        for (int code : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43}) {
            const QPageSize::PageSizeId id = papercodes::pageSizeIdFromDmPaper(code);
            QVERIFY2(id != QPageSize::Custom, qPrintable(QString::number(code)));
            // Codes 17 and 3 map to the same page size, so going back from that page size gives 3.
            if (code != 17)  // 11 x 17 is the same sheet as Tabloid (3)
                QCOMPARE(int(papercodes::dmPaperFromPageSizeId(id)), code);
        }
        // A page size that has no code maps to 256.
        QCOMPARE(int(papercodes::dmPaperFromPageSizeId(QPageSize::Custom)), 256);
    }

    void binCodes()
    {
        QCOMPARE(int(papercodes::dmBinFromPaperSource(QPrinter::Upper)), 1);
        QCOMPARE(int(papercodes::dmBinFromPaperSource(QPrinter::Manual)), 4);
        QCOMPARE(int(papercodes::dmBinFromPaperSource(QPrinter::Auto)), 7);
        QCOMPARE(int(papercodes::dmBinFromPaperSource(QPrinter::Cassette)), 14);
    }

    void printerWithoutDeviceFallsBackAndRefuses()
    {
        SystemPrinter printer;
        // The fallback values apply only when no printer is installed, so on a machine with one
        // the case is skipped rather than failed.
        if (printer.hasPrinter())
            QSKIP("a printer is installed here; the fallback is not reachable");
        QCOMPARE(printer.DeviceName(), QString());
        QCOMPARE(printer.Width(), printerfallback::kWidthTwips);
        QCOMPARE(printer.Height(), printerfallback::kHeightTwips);
        // With no device, the fallback reports paper code 9, the A4 code in the table above, and
        // orientation 1.
        QCOMPARE(printer.PaperSize(), int16_t(9));
        QCOMPARE(printer.Orientation(), int16_t(1));
        const Status printed = printer.PaintPicture(QImage(10, 10, QImage::Format_RGB32));
        QVERIFY(!printed.ok());
        // Printing without a device returns the printer error, and its message is in Spanish.
        QCOMPARE(printed.error().number, vberr::kPrinterError);
        QVERIFY(printed.error().message().contains("impresora"));
        // EndDoc still succeeds after the failed print.
        QVERIFY(printer.EndDoc().ok());
    }

    void busyCursorIsRestoredOnEveryPath()
    {
        // The case assumes no override cursor is set when it starts.
        QVERIFY(!QApplication::overrideCursor());
        {
            BusyCursor outer;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                BusyCursor inner;
            }
            // When the inner cursor is destroyed, the outer one's wait cursor is still in place,
            // so the override cursors stack.
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
        // Returns an error while a BusyCursor is alive. The destructor must still restore the
        // cursor on this early return.
        auto failing = []() -> Status {
            BusyCursor busy;
            return VbError::fromNumber(vberr::kInvalidPicture);
        };
        QVERIFY(!failing().ok());
        QVERIFY(!QApplication::overrideCursor());
    }

    void spanishButtons()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // Skipped when the Spanish Qt translations cannot be loaded on this machine.
        if (!installSpanishTranslations(*app))
            QSKIP("qtbase_es is not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
    }
};

QTEST_MAIN(ServicesTest)
#include "tst_services.moc"
