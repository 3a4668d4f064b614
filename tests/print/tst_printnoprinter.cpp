// A machine with no printer at all: CUPS is pointed at a socket where no cupsd listens.
#include "platform/Printer.h"
#include "print/frmPrintPreview.h"
#include "print/frmPrintSetup.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Runs against the real SystemPrinter rather than a fake, so it only means something once main has
// aimed CUPS_SERVER at a dead socket before QApplication exists.
class TestNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void setupShowsFallbacks();
    void previewComposesAndPrintingSaysSo();
};

void TestNoPrinter::setupShowsFallbacks()
{
    SystemPrinter printer;
    // Checks the premise: with a reachable printer the fallback texts below would not be the ones
    // shown.
    QVERIFY(!printer.hasPrinter());
    FakeFileDialogs dialogs;
    FakeMessageBoxes messages;
    PrintSettings settings;
    frmPrintSetup window(printer, dialogs, messages, settings, nullptr);
    window.Load();
    QCOMPARE(window.txtPrinterName->text(), QStringLiteral("(ninguna impresora instalada)"));
    // Even with no printer the setup window fills every box, and the paper size falls back to A4
    // in whole inches.
    QCOMPARE(window.txtPaperSize->text(), QStringLiteral("A4 - Width 8' x Height 12'"));
    QCOMPARE(window.txtPaperBin->text(), QStringLiteral("Auto Select"));
    QCOMPARE(window.txtQuality->text(), QStringLiteral("300 DPI"));
    QCOMPARE(window.txtOrientation->text(), QStringLiteral("Portrait"));
    QVERIFY(messages.calls.isEmpty());
}

void TestNoPrinter::previewComposesAndPrintingSaysSo()
{
    SystemPrinter printer;
    FakeMessageBoxes messages;
    PrintSettings settings;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    frmPrintPreview preview(printer, messages, settings, picture, QStringLiteral("a.bmp"), nullptr, {});
    preview.Load();
    QVERIFY(preview.PageReady());
    // The preview still composes a full A4 page at 96 dpi from the fallback size: 210 mm is about
    // 793.7 pixels, shown as 794.
    QCOMPARE(preview.composedPage().size(), QSize(794, 1123));
    preview.cmdPrint->click();
    QCOMPARE(messages.calls.size(), 1);
    // Printing reports the absent printer in exactly one message box and leaves the status label
    // blank.
    QCOMPARE(messages.calls.first().text, QStringLiteral("No hay ninguna impresora instalada. Error 482"));
    QCOMPARE(preview.lblPrintStatus->text(), QString());
}

int main(int argc, char** argv)
{
    // Before anything asks CUPS: no daemon answers here, so no printer exists.
    QTemporaryDir nowhere;
    // The temporary directory lives until main returns and nothing creates the socket file inside
    // it, so every CUPS request made by either test finds no daemon.
    qputenv("CUPS_SERVER", nowhere.filePath(QStringLiteral("no-cupsd.sock")).toLocal8Bit());
    QApplication app(argc, argv);
    TestNoPrinter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printnoprinter.moc"
