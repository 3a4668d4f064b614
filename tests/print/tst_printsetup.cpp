/*
 * Exercises the manual print setup dialog, whose four margin boxes take inches while PrintSettings
 * stores margins in 96-dpi pixels and the page size in whole inches. Each test opens the dialog
 * through open(), which calls Load() to copy the fake printer's name, paper, bin, quality and
 * orientation into display boxes and the stored margins into editable ones. Setting a margin box's
 * text reformats it and checks the pair it belongs to against the page, showing a message box and
 * clearing the box when the pair no longer fits. Margins are written back on OK or Esc, but not
 * when the window is closed.
 */
#include "print/frmPrintSetup.h"
#include "support/FakeServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Page sizes as the fake printer reports them, in twips, 1440 to the inch.
constexpr int kLetterWidth = 12240;   // 8.5 inches
constexpr int kLetterHeight = 15840;  // 11 inches
}  // namespace

class TestPrintSetup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void controlsAndTexts();
    void loadShowsStartupMargins();
    void acceptKeepsStartupMargins();
    void acceptStoresPixels();
    void reformatting_data();
    void reformatting();
    void widthPair();
    void heightPairUsesHeightOnly();
    void storedMarginsThatNoLongerFit_data();
    void storedMarginsThatNoLongerFit();
    void escStoresCloseBoxDoesNot();
    void printerButtonRefreshesEvenWhenCancelled();
    void noPrinterShowsFallbacks();
    void commaLocaleReadsBackWhatItShows();

private:
    std::unique_ptr<frmPrintSetup> open();
    FakeServices fakes;
    PrintSettings settings;
};

void TestPrintSetup::init()
{
    // Sets the C locale because commaLocaleReadsBackWhatItShows changes the process-wide default,
    // and a failed check there returns before it restores it.
    QLocale::setDefault(QLocale::c());
    fakes.messages.calls.clear();
    fakes.dialogs.calls.clear();
    fakes.printer = FakePrinter();
    settings = PrintSettings();
}

std::unique_ptr<frmPrintSetup> TestPrintSetup::open()
{
    auto w = std::make_unique<frmPrintSetup>(fakes.printer, fakes.dialogs, fakes.messages, settings, nullptr);
    w->Load();
    return w;
}

void TestPrintSetup::controlsAndTexts()
{
    fakes.printer.width = kLetterWidth;
    fakes.printer.height = kLetterHeight;
    fakes.printer.paperSize = 1;
    fakes.printer.paperBin = 15;
    fakes.printer.printQuality = -4;
    fakes.printer.orientation = 0;
    auto w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Nimbora : Configurar Impresión Manualmente"));
    QCOMPARE(w->txtPrinterName->text(), QStringLiteral("Fake_PDF"));
    QCOMPARE(w->txtPaperSize->text(), QStringLiteral("Letter - Width 8' x Height 11'"));
    // Bin, quality and orientation values without a named text are shown with their raw numbers.
    QCOMPARE(w->txtPaperBin->text(), QStringLiteral("Papel Bin - 15"));
    QCOMPARE(w->txtQuality->text(), QStringLiteral("-4 DPI"));
    QCOMPARE(w->txtOrientation->text(), QStringLiteral("Orientación - 0"));
    // This window stores the page size in whole inches, 12240 / 1440 = 8.5 shown as 8, whereas the
    // preview stores pixels in the same fields.
    QCOMPARE(settings.PageWidth, 8);
    QCOMPARE(settings.PageHeight, 11);
    QVERIFY(w->txtPaperSize->isReadOnly());
    QVERIFY(!w->txtLeft->isReadOnly());
    QCOMPARE(w->findChild<QLineEdit*>("txtPrinterName")->toolTip(), QStringLiteral("Current Seleted Printer"));
    QCOMPARE(w->findChild<QLabel*>("lblPaperBin")->text(), QStringLiteral("Papel Bin..."));
    QCOMPARE(w->findChild<QPushButton*>("cmdPrinter")->text(), QStringLiteral("Configuración Impresora"));
    QCOMPARE(w->findChild<QPushButton*>("cmdOkay")->text(), QStringLiteral("Aceptar"));
    QCOMPARE(w->txtBottom->toolTip(), QStringLiteral("Set Bottom Margin"));
    QCOMPARE(w->size(), QSize(415, 206));
}

void TestPrintSetup::loadShowsStartupMargins()
{
    auto w = open();
    for (QLineEdit* box : {w->txtLeft, w->txtRight, w->txtTop, w->txtBottom})
        QCOMPARE(box->text(), QStringLiteral("0.5208333"));
    QCOMPARE(w->txtPaperSize->text(), QStringLiteral("A4 - Width 8' x Height 12'"));
    QVERIFY(fakes.messages.calls.isEmpty());
}

void TestPrintSetup::acceptKeepsStartupMargins()
{
    auto w = open();
    w->cmdOkay->click();
    // OK without edits turns 0.5208333 inch back into 50 pixels, so the round trip loses nothing.
    QCOMPARE(settings.MarginLeft, 50);
    QCOMPARE(settings.MarginRight, 50);
    QCOMPARE(settings.MarginTop, 50);
    QCOMPARE(settings.MarginBottom, 50);
    QCOMPARE(w->result(), int(QDialog::Accepted));
}

void TestPrintSetup::acceptStoresPixels()
{
    auto w = open();
    w->txtLeft->setText(QStringLiteral("1"));
    w->txtRight->setText(QStringLiteral("0.25"));
    w->txtTop->setText(QStringLiteral("2"));
    w->txtBottom->setText(QStringLiteral("-0.5"));  // accepted, as the check allows it
    w->cmdOkay->click();
    // Inches times 96: 1 gives 96, 0.25 gives 24, 2 gives 192 and -0.5 gives -48.
    QCOMPARE(settings.MarginLeft, 96);
    QCOMPARE(settings.MarginRight, 24);
    QCOMPARE(settings.MarginTop, 192);
    QCOMPARE(settings.MarginBottom, -48);
}

void TestPrintSetup::reformatting_data()
{
    // Text that does not read as a number becomes 0, and a number is shown without the trailing
    // point or leading blank it was typed with.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("trailing point") << "1."
                                    << "1";
    QTest::newRow("leading blank") << " 2"
                                   << "2";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("in form") << "0.75"
                             << "0.75";
}

void TestPrintSetup::reformatting()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto w = open();
    // The spy records the typed text and any rewrite the box makes of it; the bound checks that a
    // rewrite does not set off further rewrites.
    QSignalSpy changes(w->txtTop, &QLineEdit::textChanged);
    w->txtTop->setText(typed);
    QCOMPARE(w->txtTop->text(), shown);
    // Typed text, then at most one correction.
    QVERIFY(changes.count() <= 2);
    // Reformatting alone never raises the margin message.
    QVERIFY(fakes.messages.calls.isEmpty());
}

void TestPrintSetup::widthPair()
{
    auto w = open();  // A4: 8 inches wide
    w->txtLeft->setText(QStringLiteral("5"));
    QVERIFY(fakes.messages.calls.isEmpty());
    // Left 5 plus right 4 is 9 inches on an 8-inch page, so the box just edited, the right one, is
    // cleared and the left one kept.
    w->txtRight->setText(QStringLiteral("4"));
    QCOMPARE(fakes.messages.calls.size(), 1);
    const auto& call = fakes.messages.calls.first();
    QCOMPARE(call.text, QStringLiteral("Margenes Invalidos por favor verifique"));
    QCOMPARE(call.buttons, msgbox::Buttons::Ok);
    QCOMPARE(call.icon, msgbox::Icon::Information);
    QCOMPARE(call.title, QStringLiteral("Nimbora"));
    QCOMPARE(w->txtRight->text(), QStringLiteral("0"));
    QCOMPARE(w->txtLeft->text(), QStringLiteral("5"));

    // 4 + 4 equals the 8-inch width, so only pairs that exceed the page are rejected.
    w->txtLeft->setText(QStringLiteral("4"));
    w->txtRight->setText(QStringLiteral("4"));  // exactly the page: accepted
    QCOMPARE(fakes.messages.calls.size(), 1);
    QCOMPARE(w->txtRight->text(), QStringLiteral("4"));
}

void TestPrintSetup::heightPairUsesHeightOnly()
{
    auto w = open();
    // The printer button rereads the fake printer, now 11 inches high, so the top and bottom pair
    // is checked against 11.
    fakes.printer.height = 11 * 1440;  // 11 inches high, 8 wide
    w->cmdPrinter->click();
    QCOMPARE(settings.PageHeight, 11);
    // Drops anything recorded so far so that only the margin checks below are counted.
    fakes.messages.calls.clear();
    w->txtTop->setText(QStringLiteral("6"));
    w->txtBottom->setText(QStringLiteral("5"));  // wider than the page is wide, still fine
    QVERIFY(fakes.messages.calls.isEmpty());
    // 6 + 6 = 12 exceeds the 11-inch height, so the bottom box is cleared.
    w->txtBottom->setText(QStringLiteral("6"));
    QCOMPARE(fakes.messages.calls.size(), 1);
    QCOMPARE(w->txtBottom->text(), QStringLiteral("0"));
}

void TestPrintSetup::storedMarginsThatNoLongerFit_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("leftShown");
    QTest::addColumn<QString>("rightShown");
    // 8-inch page: 5 + 4 inches do not fit, the right box gives way.
    QTest::newRow("right gives way") << 480 << 384 << 1 << "5"
                                     << "0";
    // 9 inches on the left alone: the left box gives way while the right one is still empty.
    QTest::newRow("left alone too wide") << 864 << 50 << 1 << "0"
                                         << "0.5208333";
}

void TestPrintSetup::storedMarginsThatNoLongerFit()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, messages);
    QFETCH(QString, leftShown);
    QFETCH(QString, rightShown);
    // Stored pixels 480 and 384 are 5 and 4 inches and 864 is 9 inches; Load puts them through the
    // same check as typing, left box before right.
    settings.MarginLeft = left;
    settings.MarginRight = right;
    auto w = open();
    QCOMPARE(fakes.messages.calls.size(), messages);
    QCOMPARE(w->txtLeft->text(), leftShown);
    QCOMPARE(w->txtRight->text(), rightShown);
}

void TestPrintSetup::escStoresCloseBoxDoesNot()
{
    {
        auto w = open();
        w->txtLeft->setText(QStringLiteral("1"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // Esc keeps the edited margin: one inch becomes 96 pixels.
        QCOMPARE(settings.MarginLeft, 96);
    }
    settings = PrintSettings();
    {
        auto w = open();
        w->show();
        w->txtLeft->setText(QStringLiteral("1"));
        w->close();
        // Closing the window discards the edit and leaves the dialog rejected.
        QCOMPARE(settings.MarginLeft, 50);
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }
}

void TestPrintSetup::printerButtonRefreshesEvenWhenCancelled()
{
    auto w = open();
    fakes.printer.deviceName = QStringLiteral("Otra");
    fakes.printer.paperSize = 1;
    fakes.printer.width = kLetterWidth;
    fakes.printer.height = kLetterHeight;
    fakes.printer.orientation = 2;
    // The fake printer changes before the button is pressed and the dialog is cancelled, yet the
    // boxes still show the new printer.
    fakes.dialogs.printerAnswers.enqueue(false);  // cancelled
    w->cmdPrinter->click();
    QCOMPARE(fakes.dialogs.calls.size(), 1);
    QCOMPARE(fakes.dialogs.calls.first().kind, FakeFileDialogs::Kind::Printer);
    QCOMPARE(w->txtPrinterName->text(), QStringLiteral("Otra"));
    // Orientation 2 has a name, unlike the 0 shown raw in controlsAndTexts.
    QCOMPARE(w->txtOrientation->text(), QStringLiteral("Landscape"));
    QCOMPARE(w->txtPaperSize->text(), QStringLiteral("Letter - Width 8' x Height 11'"));
    QCOMPARE(settings.PageHeight, 11);
    QVERIFY(fakes.messages.calls.isEmpty());  // margins are not checked again here
}

void TestPrintSetup::noPrinterShowsFallbacks()
{
    fakes.printer.present = false;
    auto w = open();
    QCOMPARE(w->txtPrinterName->text(), QStringLiteral("(ninguna impresora instalada)"));
    QVERIFY(!w->txtPaperSize->text().isEmpty());
    w->cmdOkay->click();
    // OK still stores the default 50-pixel margins when no printer is present.
    QCOMPARE(settings.MarginTop, 50);
}

void TestPrintSetup::commaLocaleReadsBackWhatItShows()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto w = open();
    // In a comma locale the margins are shown with a decimal comma, and typed text is read with
    // the same locale.
    QCOMPARE(w->txtLeft->text(), QStringLiteral("0,5208333"));
    w->txtRight->setText(QStringLiteral("1,"));
    QCOMPARE(w->txtRight->text(), QStringLiteral("1"));
    w->txtTop->setText(QStringLiteral("0,25"));
    w->cmdOkay->click();
    QCOMPARE(settings.MarginLeft, 50);
    // "1," reads as one inch, 96 pixels; "0,25" as a quarter inch, 24 pixels; the untouched left
    // box returns 50.
    QCOMPARE(settings.MarginRight, 96);
    QCOMPARE(settings.MarginTop, 24);
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(TestPrintSetup)
#include "tst_printsetup.moc"
