/*
 * Drives the print preview window against a fake printer and fake message boxes, checking how a
 * picture is laid out on the page, shown at each zoom and sent to the printer. Each test builds
 * the window through open(), which constructs it on the shared settings and calls Load(), so the
 * page is already composed when the checks start. init() resets the fake printer to A4 and the
 * settings before every test. The layout switches and margins live in PrintSettings, which
 * outlives the window; the page is composed in 96-dpi pixels while print jobs are checked in
 * twips.
 */
#include "platform/ImageControl.h"
#include "platform/PictureBox.h"
#include "print/frmPrintPreview.h"
#include "support/FakeServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Solid-colour test picture, red by default so pixel checks can tell picture from the white page.
QImage filled(int w, int h, QColor color = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadingComposesAtFullSize();
    void zoomEntries_data();
    void zoomEntries();
    void hundredPercentMovesThePage();
    void scrollBarsMoveTheBackArea();
    void switchesToggleAndRecompose();
    void switchLooksFollowTheFlags();
    void setupButtonRecomposesWithNewMargins();
    void printSendsOnePageOfTheHolderInPhysicalUnits();
    void printingIgnoresTheZoom();
    void printingWithoutPrinterSaysSo();
    void emptyPicturePrintsTheBlankPage();
    void escCloses();
    void buttonsWithoutCaptionAreNamed();

private:
    // The optional callback is handed to the window and runs when its setup button is pressed;
    // setupButtonRecomposesWithNewMargins uses it.
    std::unique_ptr<frmPrintPreview> open(const QImage& picture, std::function<void(QWidget*)> setup = {});
    FakeServices fakes;
    PrintSettings settings;
};

// Qt Test calls this before every test function, so each test starts with no recorded messages, a
// fresh A4 printer and default margins and switches.
void TestPrintPreview::init()
{
    fakes.messages.calls.clear();
    fakes.printer = FakePrinter();  // A4
    settings = PrintSettings();
}

std::unique_ptr<frmPrintPreview> TestPrintPreview::open(const QImage& picture, std::function<void(QWidget*)> setup)
{
    auto w = std::make_unique<frmPrintPreview>(fakes.printer, fakes.messages, settings, picture,
                                               QStringLiteral("/fotos/a.bmp"), nullptr, std::move(setup));
    w->Load();
    return w;
}

void TestPrintPreview::loadingComposesAtFullSize()
{
    // A stored zoom is not reused: Load puts the factor back to 1 and leaves the zoom list with no
    // entry selected.
    settings.ZoomFactor = 0.5f;
    auto w = open(filled(1000, 500));
    QCOMPARE(settings.ZoomFactor, 1.0f);
    QCOMPARE(settings.PageWidth, 794);
    QCOMPARE(settings.PageHeight, 1123);
    QVERIFY(w->PageReady());
    QCOMPARE(w->windowTitle(), QStringLiteral("Nimbora: Vista previa de Impresión de [/fotos/a.bmp]"));
    QCOMPARE(w->lblPrintStatus->text(), QString());
    QCOMPARE(w->cboZoom->count(), 8);
    QCOMPARE(w->cboZoom->itemText(0), QStringLiteral("10%"));
    QCOMPARE(w->cboZoom->itemText(7), QStringLiteral("200%"));
    QCOMPARE(w->cboZoom->currentIndex(), -1);
    // Right after loading the page sits 10 pixels inside the back area on each side: 794 + 20 =
    // 814 and 1123 + 20 = 1143.
    QCOMPARE(w->picBack->size(), QSize(814, 1143));
    QCOMPARE(w->imgPrinted->geometry(), QRect(10, 10, 794, 1123));
    QVERIFY(w->picPaper->isHidden());
    QVERIFY(!w->imgPrinted->isHidden());
    QCOMPARE(w->picArea->size(), QSize(531, 345));
    // Scroll ranges are the back area less the visible area: 814 - 531 = 283 across and 1143 - 345
    // = 798 down.
    QCOMPARE(w->hslPicArea->maximum(), 283);
    QCOMPARE(w->vslPicArea->maximum(), 798);
    QVERIFY(w->hslPicArea->isEnabled());
    QCOMPARE(w->composedPage().size(), QSize(794, 1123));
    QCOMPARE(w->cmdSetup->text(), QStringLiteral("Configurar  Impresora"));
    QCOMPARE(w->findChild<ImageControl*>("imgCenter")->toolTip(), QStringLiteral("Centrado"));
}

void TestPrintPreview::zoomEntries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("verticalMaximum");
    // Shown sizes are the A4 page times the zoom, rounded: 794 x 0.2 = 158.8 gives 159. A bar
    // appears only when the back area, shown size plus 200, exceeds the 531 x 345 view; at 20%
    // that is 359 x 425, so only the vertical bar shows, ranging 425 - 345 = 80.
    QTest::newRow("10%") << 0 << QSize(79, 112) << false << false << 0;
    QTest::newRow("20%") << 1 << QSize(159, 225) << false << true << 80;
    QTest::newRow("50%") << 2 << QSize(397, 562) << true << true << 417;
    QTest::newRow("200%") << 7 << QSize(1588, 2246) << true << true << 2101;
}

void TestPrintPreview::zoomEntries()
{
    QFETCH(int, index);
    QFETCH(QSize, shown);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(int, verticalMaximum);
    auto w = open(filled(300, 200));
    const QImage composed = w->composedPage();
    w->cboZoom->setCurrentIndex(index);
    emit w->cboZoom->activated(index);
    QCOMPARE(w->imgPrinted->size(), shown);
    // After a zoom choice the page sits 100 pixels in, not the 10 used right after loading, so the
    // back area grows by 200 each way.
    QCOMPARE(w->imgPrinted->pos(), QPoint(100, 100));
    QCOMPARE(w->picBack->size(), shown + QSize(200, 200));
    QCOMPARE(w->hslPicArea->isVisibleTo(w.get()), horizontal);
    QCOMPARE(w->hslPicArea->isEnabled(), horizontal);
    QCOMPARE(w->vslPicArea->isVisibleTo(w.get()), vertical);
    QCOMPARE(w->vslPicArea->maximum(), verticalMaximum);
    QCOMPARE(w->composedPage(), composed);  // a zoom only restretches
}

void TestPrintPreview::hundredPercentMovesThePage()
{
    auto w = open(filled(300, 200));
    // Index 4 is the 100% entry: the page keeps its 794 x 1123 pixels inside a 994 x 1323 back
    // area.
    w->cboZoom->setCurrentIndex(4);
    emit w->cboZoom->activated(4);
    QCOMPARE(w->imgPrinted->geometry(), QRect(100, 100, 794, 1123));
    QCOMPARE(w->picBack->size(), QSize(994, 1323));
}

void TestPrintPreview::scrollBarsMoveTheBackArea()
{
    auto w = open(filled(300, 200));
    w->hslPicArea->setValue(150);
    w->vslPicArea->setValue(700);
    // The bars scroll by moving picBack opposite to their values inside picArea.
    QCOMPARE(w->picBack->pos(), QPoint(-150, -700));
    // Both the arrow step and the page step are 50 pixels.
    QCOMPARE(w->hslPicArea->singleStep(), 50);
    QCOMPARE(w->vslPicArea->pageStep(), 50);
    // A zoom that no longer needs the bar sets it back to 0 and the back area with it.
    w->cboZoom->setCurrentIndex(0);
    emit w->cboZoom->activated(0);
    QCOMPARE(w->picBack->pos(), QPoint(0, 0));
}

void TestPrintPreview::switchesToggleAndRecompose()
{
    auto w = open(filled(1000, 500));
    // 1000 x 500 on a page with 50-pixel margins: 794 - 100 = 694 wide, and 500 fits the 1023
    // pixels of height uncut.
    QCOMPARE(w->layout().target, QRect(50, 50, 694, 500));  // all off: cut at the margins
    emit w->imgFull->Click();
    emit w->imgProportion->Click();
    emit w->imgCenter->Click();
    QCOMPARE(settings.LayoutFull, int16_t(1));
    QCOMPARE(settings.LayoutProportion, int16_t(1));
    QCOMPARE(settings.LayoutCenter, int16_t(1));
    QCOMPARE(w->imgCenter->Appearance(), 1);
    // Fitted with proportion kept, 694 wide gives 694 x 500 / 1000 = 347 high; centred in the 1023
    // pixels between the margins gives y = 50 + (1023 - 347) / 2 = 388.
    QCOMPARE(w->layout().target, QRect(50, 388, 694, 347));
    // (60, 400) falls inside the placed picture and (60, 60) in the blank above it.
    QCOMPARE(w->composedPage().pixel(60, 400), qRgb(255, 0, 0));
    QCOMPARE(w->composedPage().pixel(60, 60), qRgb(255, 255, 255));
    // A switch click shows the page at the zoom, in the larger back area.
    QCOMPARE(w->imgPrinted->pos(), QPoint(100, 100));

    emit w->imgCenter->Click();
    QCOMPARE(settings.LayoutCenter, int16_t(0));
    QCOMPARE(w->imgCenter->Appearance(), 0);
    // With centring off the same fitted rectangle goes back to the top-left margin.
    QCOMPARE(w->layout().target, QRect(50, 50, 694, 347));
}

void TestPrintPreview::switchLooksFollowTheFlags()
{
    settings.LayoutProportion = 1;
    auto w = open(filled(300, 200));
    QCOMPARE(w->imgProportion->Appearance(), 1);
    QCOMPARE(w->imgFull->Appearance(), 0);
    QCOMPARE(w->imgCenter->Appearance(), 0);
    // Proportion alone does not enlarge: the 300 x 200 picture keeps its own size at the margins.
    QCOMPARE(w->layout().target, QRect(50, 50, 300, 200));
}

void TestPrintPreview::setupButtonRecomposesWithNewMargins()
{
    int opened = 0;
    std::unique_ptr<frmPrintPreview> w;
    // The callback acts as the setup dialog: it sets the left margin to 96 pixels, one inch, and
    // turns the fake printer into Letter, given in twips.
    w = open(filled(300, 200), [&](QWidget* owner) {
        ++opened;
        QCOMPARE(owner, static_cast<QWidget*>(w.get()));
        settings.MarginLeft = 96;
        fakes.printer.width = 12240;  // Letter
        fakes.printer.height = 15840;
    });
    w->cboZoom->setCurrentIndex(1);
    emit w->cboZoom->activated(1);
    w->cmdSetup->click();
    QCOMPARE(opened, 1);
    // Twips over 15 give 96-dpi pixels: 12240 / 15 = 816 and 15840 / 15 = 1056.
    QCOMPARE(settings.PageWidth, 816);
    QCOMPARE(settings.PageHeight, 1056);
    QCOMPARE(w->layout().target.topLeft(), QPoint(96, 50));
    QCOMPARE(w->composedPage().size(), QSize(816, 1056));
    // The zoom chosen before setup is reapplied to the new page: 816 x 0.2 = 163.2 and 1056 x 0.2
    // = 211.2.
    QCOMPARE(w->imgPrinted->size(), QSize(163, 211));  // still at 20%
}

void TestPrintPreview::printSendsOnePageOfTheHolderInPhysicalUnits()
{
    settings.LayoutFull = 1;
    settings.LayoutProportion = 1;
    settings.LayoutCenter = 1;
    auto w = open(filled(4000, 2000));
    w->cmdPrint->click();
    QCOMPARE(fakes.printer.jobs.size(), 1);
    QCOMPARE(fakes.printer.jobs.first().size(), 1);
    // One job holding one drawing. Pixels times 15 give twips: 50 gives 750, 388 gives 5820, 694
    // gives 10410 and 347 gives 5205; 10410 twips is about 7.23 inches, which at 300 dpi is
    // 2168.75 dots, hence the 2169-pixel width.
    const FakePrinter::Drawn& drawn = fakes.printer.jobs.first().first();
    // 694 x 347 pixels at (50, 388), in twips.
    QCOMPARE(QRect(drawn.x, drawn.y, drawn.width, drawn.height), QRect(750, 5820, 10410, 5205));
    // The picture keeps its detail up to the printer's 300 dpi (more than the 96 of the page).
    QCOMPARE(drawn.picture.size(), QSize(2169, 1085));
    // A successful print leaves the status label empty and shows no message.
    QCOMPARE(w->lblPrintStatus->text(), QString());
    QVERIFY(fakes.messages.calls.isEmpty());

    w->cmdPrint->click();  // each press is one job
    QCOMPARE(fakes.printer.jobs.size(), 2);
}

void TestPrintPreview::printingIgnoresTheZoom()
{
    auto w = open(filled(2000, 100));
    w->cboZoom->setCurrentIndex(0);
    emit w->cboZoom->activated(0);
    w->cmdPrint->click();
    const FakePrinter::Drawn& drawn = fakes.printer.jobs.first().first();
    // At 10% zoom the job is still placed from the full-size layout: 50-pixel margins become 750
    // twips and the 694 x 100 cut becomes 10410 x 1500.
    QCOMPARE(QRect(drawn.x, drawn.y, drawn.width, drawn.height), QRect(750, 750, 694 * 15, 100 * 15));
    QCOMPARE(drawn.picture.size(), QSize(694, 100));  // cut, unscaled
}

void TestPrintPreview::printingWithoutPrinterSaysSo()
{
    // With no printer present the window still opens and shows a page, but printing records no
    // job.
    fakes.printer.present = false;
    auto w = open(filled(300, 200));
    QVERIFY(w->PageReady());  // the fallback page is shown
    w->cmdPrint->click();
    QVERIFY(fakes.printer.jobs.isEmpty());
    QCOMPARE(fakes.messages.calls.size(), 1);
    QVERIFY(fakes.messages.calls.first().text.contains(QStringLiteral("impresora")));
}

void TestPrintPreview::emptyPicturePrintsTheBlankPage()
{
    // A null picture still composes a blank full page, and printing sends that 794 x 1123 page as
    // the picture.
    auto w = open(QImage());
    w->cmdPrint->click();
    QCOMPARE(fakes.printer.jobs.size(), 1);
    QCOMPARE(fakes.printer.jobs.first().first().picture.size(), QSize(794, 1123));
}

void TestPrintPreview::escCloses()
{
    settings.LayoutCenter = 1;
    auto w = open(filled(300, 200));
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(settings.LayoutCenter, int16_t(1));  // the switches outlive the window
}

void TestPrintPreview::buttonsWithoutCaptionAreNamed()
{
    auto w = open(filled(10, 10));
    int faces = 0;
    // Each button drawn without a caption must carry an accessible name equal to its tooltip; the
    // final check makes sure at least one such button was found, so the loop cannot pass with
    // nothing checked.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->text().isEmpty())
            continue;
        ++faces;
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->accessibleName(), b->toolTip());
    }
    QVERIFY(faces > 0);
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
