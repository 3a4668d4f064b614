/*
 * Checks PageLayout::compute and composePage. compute turns the three layout switches, a page size
 * and a picture size into a target rectangle on the page, the part of the picture to use and an
 * optional enlarged size. composePage paints a picture onto a white page using that result. The
 * data rows use an A4-sized page with margins of 50 on each side, which leaves a 694x1023 area,
 * and pin down the placement for each mix of switches. Other tests cover empty pictures and zero
 * or extreme margins, check real pixels at the target's edges, and fix how CenterOffset rounds.
 */
#include "print/PageLayout.h"

#include <QTest>

namespace {
const QSize kA4(794, 1123);  // A4 at 15 twips per pixel

// Only the three switches change; every other setting, margins included, keeps its default, so
// each row shares the same 694x1023 area.
PrintSettings switches(bool full, bool proportion, bool center)
{
    PrintSettings s;  // margins 50
    s.LayoutFull = full;
    s.LayoutProportion = proportion;
    s.LayoutCenter = center;
    return s;
}
}  // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void enlargement_data();
    void enlargement();
    void nothingToDraw();
    void composedPageShowsThePictureAtItsPlace();
    void cutPictureShowsItsTopLeftPart();
    void centerOffset();
};

void TestPageLayout::placement_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("proportion");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QSize>("part");
    // 1000x500 scaled to the 694 width gives 694x347, and centring in the 1023 height puts the top
    // at 50 + 338 = 388.
    QTest::newRow("all on") << true << true << true << QSize(1000, 500) << QRect(50, 388, 694, 347) << QSize(1000, 500);
    QTest::newRow("full+proportion") << true << true << false << QSize(1000, 500) << QRect(50, 50, 694, 347)
                                     << QSize(1000, 500);
    // At the 1023 height, 500x1000 becomes 511.5 wide, which rounds to 512.
    QTest::newRow("full+proportion tall")
        << true << true << false << QSize(500, 1000) << QRect(50, 50, 512, 1023) << QSize(500, 1000);
    QTest::newRow("proportion own size") << false << true << false << QSize(300, 200) << QRect(50, 50, 300, 200)
                                         << QSize(300, 200);
    // x is 50 + (694 - 300) / 2 = 247, and y is 50 + 411.5, which goes to the even 412, giving
    // 462.
    QTest::newRow("proportion centred") << false << true << true << QSize(300, 200) << QRect(247, 462, 300, 200)
                                        << QSize(300, 200);
    // With proportion alone, a picture taller than the area still shrinks: 800 * 1023 / 3000 =
    // 272.8, so 273 wide.
    QTest::newRow("proportion tall") << false << true << false << QSize(800, 3000) << QRect(50, 50, 273, 1023)
                                     << QSize(800, 3000);
    // With no switch on, the picture is cut instead of scaled: only its first 694 columns are
    // used, at their own size.
    QTest::newRow("all off cut") << false << false << false << QSize(2000, 100) << QRect(50, 50, 694, 100)
                                 << QSize(694, 100);
    QTest::newRow("centre only cut") << false << false << true << QSize(2000, 100) << QRect(50, 512, 694, 100)
                                     << QSize(694, 100);
    // Full page without proportion fills the whole area, ignoring the 3:2 shape, and uses the
    // whole picture.
    QTest::newRow("full only stretches") << true << false << false << QSize(300, 200) << QRect(50, 50, 694, 1023)
                                         << QSize(300, 200);
}

void TestPageLayout::placement()
{
    QFETCH(bool, full);
    QFETCH(bool, proportion);
    QFETCH(bool, center);
    QFETCH(QSize, picture);
    QFETCH(QRect, target);
    QFETCH(QSize, part);
    const PageLayout layout = PageLayout::compute(switches(full, proportion, center), kA4, picture);
    QVERIFY(layout.drawn);
    QCOMPARE(layout.target, target);
    QCOMPARE(layout.sourcePart, part);
    QCOMPARE(layout.page, kA4);
}

void TestPageLayout::enlargement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("enlarged");
    // Every enlarged size keeps the picture's aspect ratio. An empty size means no enlargement, as
    // in the last row.
    QTest::newRow("50x40") << QSize(50, 40) << QSize(200, 160);
    QTest::newRow("80x20, 200x50 too low") << QSize(80, 20) << QSize(800, 200);
    QTest::newRow("300x60") << QSize(300, 60) << QSize(1000, 200);
    QTest::newRow("large enough") << QSize(100, 100) << QSize();
}

void TestPageLayout::enlargement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, enlarged);
    QCOMPARE(PageLayout::compute(switches(true, false, false), kA4, picture).enlarged, enlarged);
    // Without the full-page switch nothing is enlarged.
    QCOMPARE(PageLayout::compute(switches(false, true, false), kA4, picture).enlarged, QSize());
}

void TestPageLayout::nothingToDraw()
{
    QVERIFY(!PageLayout::compute(switches(true, true, true), kA4, QSize()).drawn);
    PrintSettings wide = switches(true, true, false);
    wide.MarginLeft = 500;
    wide.MarginRight = 294;  // AW = 0
    QVERIFY(!PageLayout::compute(wide, kA4, QSize(300, 200)).drawn);
    PrintSettings absurd = switches(true, false, true);
    absurd.MarginLeft = -2'000'000'000;
    absurd.MarginRight = -2'000'000'000;  // no overflow, a finite rectangle
    const PageLayout huge = PageLayout::compute(absurd, kA4, QSize(300, 200));
    QVERIFY(huge.target.width() > 0);
    QVERIFY(!composePage(QImage(300, 200, QImage::Format_RGB32), huge).isNull());

    // With no picture, the composed page is still page-sized and white.
    const QImage blank = composePage(QImage(), PageLayout::compute(switches(true, true, true), kA4, QSize()));
    QCOMPARE(blank.size(), kA4);
    QCOMPARE(blank.pixel(400, 500), qRgb(255, 255, 255));
}

void TestPageLayout::composedPageShowsThePictureAtItsPlace()
{
    QImage red(1000, 500, QImage::Format_RGB32);
    red.fill(Qt::red);
    const PageLayout layout = PageLayout::compute(switches(true, true, true), kA4, red.size());
    const QImage page = composePage(red, layout);
    QCOMPARE(page.size(), kA4);
    // The target 50,388 694x347 ends at column 743 and row 734, so the first four points are its
    // red corners and the last four lie just outside.
    QCOMPARE(page.pixel(50, 388), qRgb(255, 0, 0));
    QCOMPARE(page.pixel(743, 734), qRgb(255, 0, 0));
    QCOMPARE(page.pixel(49, 388), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(50, 387), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(744, 734), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(743, 735), qRgb(255, 255, 255));
}

void TestPageLayout::cutPictureShowsItsTopLeftPart()
{
    QImage picture(2000, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 694; x < 2000; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));  // the part that is cut off
    // Page column 743 is picture column 693, the last blue one, and row 149 is picture row 99.
    // Column 744 lies past the target.
    const QImage page = composePage(picture, PageLayout::compute(switches(false, false, false), kA4, picture.size()));
    QCOMPARE(page.pixel(50, 50), qRgb(0, 0, 255));
    QCOMPARE(page.pixel(743, 149), qRgb(0, 0, 255));
    QCOMPARE(page.pixel(744, 100), qRgb(255, 255, 255));
}

void TestPageLayout::centerOffset()
{
    // The offset is half the difference, (814 - 794) / 2 = 10. Halves round to the even neighbour.
    QCOMPARE(pagelayout::CenterOffset(794, 814), 10);
    QCOMPARE(pagelayout::CenterOffset(159, 359), 100);
    QCOMPARE(pagelayout::CenterOffset(0, 823), 412);  // 411.5 to the even neighbour
    QCOMPARE(pagelayout::CenterOffset(0, 821), 410);  // 410.5
}

QTEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
