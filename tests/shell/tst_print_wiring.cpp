// The main window's print commands: the preview and the setup window open with the window's
// picture and status texts, modally through a runner that never shows them.
#include "ViewerWaits.h"
#include "platform/ImageControl.h"
#include "print/PrintCommands.h"
#include "print/frmPrintPreview.h"
#include "print/frmPrintSetup.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each test replaces the print commands' modal runner with a lambda, so the preview or setup
// dialog is handed to the test instead of being shown, and the test clicks its buttons before the
// call returns.
class TestPrintWiring : public QObject {
    Q_OBJECT
private slots:
    void previewFromMenuAndButton();
    void closingThePreviewWritesThePictureStatus();
    void pageSetupFromMenuStoresMargins();
    void setupFromThePreviewRecomposes();
};

void TestPrintWiring::previewFromMenuAndButton()
{
    FakeServices fakes;
    frmViewer w(fakes.services(), QString());
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(w.current().setPicture(picture));
    w.current().setPicFile(QStringLiteral("/fotos/rojo.bmp"));
    // Whatever text was there before, the preview leaves the Normal picture's status line, written
    // from the picture's document.
    child<QLabel>(w, "lblStatus").setText(QStringLiteral("Nimbora -: Error en Tamaño"));
    // With both layout options at 1, the 1000 by 500 picture is scaled to fill the page inside the
    // 50 margins and keeps its 2:1 shape, which gives the 694 by 347 target checked in the runner.
    w.settings().print.LayoutFull = 1;
    w.settings().print.LayoutProportion = 1;

    int opened = 0;
    // The runner counts every dialog it receives, so the menu and the button can each be shown to
    // open exactly one preview.
    child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog& dialog) {
        ++opened;
        auto* preview = qobject_cast<frmPrintPreview*>(&dialog);
        QVERIFY(preview);
        // While the preview is up, the label holds the processing text with the file path joined
        // straight onto it and no separator.
        QCOMPARE(child<QLabel>(w, "lblStatus").text(),
                 QStringLiteral("Procesando vista previa impresión/fotos/rojo.bmp"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Nimbora: Vista previa de Impresión de [/fotos/rojo.bmp]"));
        QCOMPARE(preview->layout().target, QRect(50, 50, 694, 347));
        // Clicking Print inside the runner sends one job to the fake printer, and that job's first
        // page carries the whole 1000 by 500 picture.
        preview->cmdPrint->click();
    });
    w.switchNormal();
    child<QAction>(w, "mnuPrint").trigger();
    QCOMPARE(opened, 1);
    // The status reads Zoom 1:0 because the picture was set directly and never zoomed.
    QCOMPARE(child<QLabel>(w, "lblStatus").text(), QStringLiteral("Width:1000    Height:500   Zoom 1:0"));
    QCOMPARE(fakes.printer.jobs.size(), 1);
    QCOMPARE(fakes.printer.jobs.first().first().picture.size(), QSize(1000, 500));

    // The window's own Print button goes through the same runner, so the dialog count and the job
    // list both rise to 2.
    child<QPushButton>(w, "cmdPrint").click();
    QCOMPARE(opened, 2);
    QCOMPARE(fakes.printer.jobs.size(), 2);
}

void TestPrintWiring::closingThePreviewWritesThePictureStatus()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.bmp");
    QVERIFY(fixtures::save(fixtures::quadrants(1000, 500), path, "BMP"));
    FakeServices fakes;
    frmViewer w(fakes.services(), QString());
    // An empty runner returns at once, so the preview closes without printing and only its effect
    // on the status label is checked.
    child<PrintCommands>(w, "printCommands").setModalRunner([](QDialog&) {});
    fakes.dialogs.fileAnswers.enqueue(path);
    child<QPushButton>(w, "cmdOpen").click();
    waitForPicture(w);
    // One zoom step makes the expected status end in Zoom 1:1.
    child<QPushButton>(w, "cmdZoomIn").click();
    // There are three starting texts: a status with an error appended, an empty label, and a
    // processing text for the file; each one is replaced by the plain picture status once the
    // preview returns.
    for (const QString& before :
         {QStringLiteral("Width:1000    Height:500   Zoom 1:1   No se pudo abrir la imagen b.bmp"), QString(),
          QStringLiteral("Procesando el Zoom ") + path}) {
        child<QLabel>(w, "lblStatus").setText(before);
        child<QAction>(w, "mnuPrint").trigger();
        QCOMPARE(child<QLabel>(w, "lblStatus").text(), QStringLiteral("Width:1000    Height:500   Zoom 1:1"));
    }
}

void TestPrintWiring::pageSetupFromMenuStoresMargins()
{
    FakeServices fakes;
    frmViewer w(fakes.services(), QString());
    // The setup dialog shows margins divided by 96, so 0.5208333 is 50 / 96, and typing 1 stores
    // 96.
    child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog& dialog) {
        auto* setup = qobject_cast<frmPrintSetup*>(&dialog);
        QVERIFY(setup);
        QCOMPARE(setup->txtTop->text(), QStringLiteral("0.5208333"));
        setup->txtTop->setText(QStringLiteral("1"));
        setup->cmdOkay->click();
    });
    w.switchNormal();
    child<QAction>(w, "mnuPageSetup").trigger();
    QCOMPARE(w.settings().print.MarginTop, 96);
    // Only the edited field changes, so the left margin keeps its 50.
    QCOMPARE(w.settings().print.MarginLeft, 50);
}

void TestPrintWiring::setupFromThePreviewRecomposes()
{
    FakeServices fakes;
    frmViewer w(fakes.services(), QString());
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(w.current().setPicture(picture));
    // LayoutFull is left unset, so the 300 by 200 picture keeps its own size on the page.
    w.settings().print.LayoutProportion = 1;
    QRect afterSetup;
    child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog& dialog) {
        // This runner receives both dialogs: the setup opened from inside the preview arrives
        // first and returns, then the preview call resumes and reads the recomposed layout.
        if (auto* setup = qobject_cast<frmPrintSetup*>(&dialog)) {
            // A left margin of 2 becomes 192 (2 × 96), which moves the target's left edge while
            // the top stays at 50.
            setup->txtLeft->setText(QStringLiteral("2"));
            setup->cmdOkay->click();
            return;
        }
        auto* preview = qobject_cast<frmPrintPreview*>(&dialog);
        preview->cmdSetup->click();
        afterSetup = preview->layout().target;
    });
    w.switchNormal();
    child<QAction>(w, "mnuPrint").trigger();
    QCOMPARE(afterSetup, QRect(192, 50, 300, 200));
}

QTEST_MAIN(TestPrintWiring)
#include "tst_print_wiring.moc"
