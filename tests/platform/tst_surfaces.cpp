/*
 * Test cases for the drawing surfaces: the picture box, the image control, the raw pixel helpers
 * and the halftone scaler. PictureBox and ImageControl are given pictures from fixtures::quadrants
 * and checked through GetPixel on their hDC or through a grab of the widget. These cases fix the
 * sizing rules: auto-size, stretch, and a single border adding two pixels on each side. They also
 * fix that drawing and Cls never touch the picture beneath, that the colour values keep red in the
 * low byte, and that halftone scaling averages areas while staying inside its target rectangle.
 */
#include "pictures/Halftone.h"
#include "platform/ImageControl.h"
#include "platform/PictureBox.h"
#include "platform/PixelAccess.h"
#include "support/PictureFixtures.h"

#include <QtTest>

#include <memory>

class SurfacesTest : public QObject {
    Q_OBJECT
private slots:
    void autoSizeTakesNaturalSize()
    {
        PictureBox box;
        box.resize(5, 5);
        box.setAutoSize(true);
        // With auto-size on, the earlier 5 x 5 size is replaced by the picture's 16 x 12.
        box.setPicture(fixtures::quadrants(16, 12));
        QCOMPARE(box.ScaleWidth(), 16);
        QCOMPARE(box.ScaleHeight(), 12);
        // Pixel (15, 0) is the top-right corner, green in the quadrants picture.
        QCOMPARE(GetPixel(box.hDC(), 15, 0), RGB(0, 255, 0));
        box.setBorderStyle(1);
        box.setPicture(fixtures::quadrants(16, 12));
        // A single border adds two pixels on each side, so width 16 + 4 = 20, while the scale area
        // stays at the picture's 16.
        QCOMPARE(box.Width(), 20);
        QCOMPARE(box.ScaleWidth(), 16);
    }

    // A big picture shown at its own size is held once; drawing on the box still leaves the
    // picture as it was.
    void pictureFillingTheBoxIsNotCopied()
    {
        // Converted to RGB32 first, a format the box can hold without a copy, as the cacheKey
        // check below expects.
        const QImage picture = fixtures::quadrants(16, 12).convertToFormat(QImage::Format_RGB32);
        PictureBox box;
        box.setAutoSize(true);
        box.setPicture(picture);
        // An equal cacheKey means the box holds the same image data as the caller.
        QCOMPARE(box.Image().cacheKey(), picture.cacheKey());
        box.Line(0, 0, 15, 11, RGB(1, 2, 3), true, true);
        QCOMPARE(GetPixel(box.hDC(), 2, 2), RGB(1, 2, 3));
        // After drawing, both the caller's image and the box's Picture still show the original
        // red, so drawing does not write into the shared picture.
        QCOMPARE(fromQRgb(picture.pixel(2, 2)), RGB(255, 0, 0));
        QCOMPARE(fromQRgb(box.Picture().pixel(2, 2)), RGB(255, 0, 0));
    }

    void paintPictureIsNearestNeighbour()
    {
        // Two pixels, red then blue, stretched to 8 x 4 from x = 1.
        QImage source(2, 1, QImage::Format_RGB32);
        source.setPixel(0, 0, qRgb(255, 0, 0));
        source.setPixel(1, 0, qRgb(0, 0, 255));
        PictureBox box;
        box.resize(10, 4);
        // 2 source pixels over 8 destination pixels give a factor of 4: x = 1 to 4 are red and x =
        // 5 to 8 are blue.
        box.PaintPicture(source, 1, 0, 8, 4);
        // No smoothing: each source pixel becomes a solid 4 x 4 block.
        for (int x = 1; x < 9; ++x)
            for (int y = 0; y < 4; ++y)
                QCOMPARE(GetPixel(box.hDC(), x, y), x < 5 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        // Columns 0 and 9 lie outside the painted rectangle and keep the background colour.
        QCOMPARE(GetPixel(box.hDC(), 0, 0), box.BackColor());
        QCOMPARE(GetPixel(box.hDC(), 9, 0), box.BackColor());
    }

    void paintPictureOfSourceRectangle()
    {
        PictureBox box;
        box.resize(4, 4);
        // The bottom-right (white) quadrant of a 16 x 12 picture, blown up to 4 x 4.
        box.PaintPicture(fixtures::quadrants(16, 12), 0, 0, 4, 4, 8, 6, 8, 6);
        for (int x = 0; x < 4; ++x)
            QCOMPARE(GetPixel(box.hDC(), x, x), RGB(255, 255, 255));
    }

    void lastingDrawingGivesBitmapOfBoxSize()
    {
        PictureBox box;
        box.resize(30, 20);
        // AutoRedraw keeps drawing in a lasting image, so Image() returns the whole 30 x 20
        // surface and not just the 16 x 12 picture.
        box.setAutoRedraw(true);
        box.setBackColor(colors::kWhite);
        box.PaintPicture(fixtures::quadrants(16, 12), 2, 3);
        // Setting the drawn surface as the picture makes it the layer that stays beneath later
        // drawing.
        box.setPicture(box.Image());
        QCOMPARE(box.Picture().size(), QSize(30, 20));
        // Pixel (2, 3) is where the picture's top-left pixel was painted.
        QCOMPARE(fromQRgb(box.Picture().pixel(2, 3)), RGB(0, 0, 0));  // the marker
        // Cls clears the drawing layer, but the picture underneath keeps the painted surface.
        box.Cls();                                                    // the drawing goes, the picture stays underneath
        QCOMPARE(GetPixel(box.hDC(), 2, 3), RGB(0, 0, 0));
        QCOMPARE(GetPixel(box.hDC(), 29, 19), colors::kWhite);
    }

    void clsClearsDrawingButKeepsPicture()
    {
        PictureBox box;
        box.resize(16, 12);
        box.setPicture(fixtures::quadrants(16, 12));
        // Draws from (0, 0) to (15, 11), covering the whole 16 x 12 picture in colour 1, 2, 3.
        box.Line(0, 0, 15, 11, RGB(1, 2, 3), true, true);
        QCOMPARE(GetPixel(box.hDC(), 10, 10), RGB(1, 2, 3));
        box.Cls();
        // After Cls, (10, 10) shows the picture's white quadrant again and (2, 2) its red one, so
        // only the drawing was removed.
        QCOMPARE(GetPixel(box.hDC(), 10, 10), RGB(255, 255, 255));
        QCOMPARE(GetPixel(box.hDC(), 2, 2), RGB(255, 0, 0));
    }

    void pixelRulesOutsideAndInvalid_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<VbColor>("write");
        QTest::addColumn<VbColor>("returned");
        // after is what GetPixel reads back at the same point: the written colour, the old colour,
        // or kInvalidColor outside the image.
        QTest::addColumn<VbColor>("after");  // GetPixel(x, y) afterwards
        QTest::newRow("inside") << 1 << 1 << RGB(10, 20, 30) << RGB(10, 20, 30) << RGB(10, 20, 30);
        // Writing an invalid colour returns kInvalidColor and leaves the red pixel as it was.
        QTest::newRow("invalid colour") << 1 << 1 << kInvalidColor << kInvalidColor << RGB(255, 0, 0);
        QTest::newRow("left of") << -1 << 0 << RGB(1, 1, 1) << kInvalidColor << kInvalidColor;
        // y = 12 and x = 16 are one past the last row and the last column of the 16 x 12 picture.
        QTest::newRow("below") << 0 << 12 << RGB(1, 1, 1) << kInvalidColor << kInvalidColor;
        QTest::newRow("right of") << 16 << 0 << RGB(1, 1, 1) << kInvalidColor << kInvalidColor;
    }
    void pixelRulesOutsideAndInvalid()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(VbColor, write);
        QFETCH(VbColor, returned);
        QFETCH(VbColor, after);
        QImage dc = fixtures::quadrants(16, 12);
        const QImage before = dc;
        QCOMPARE(SetPixel(dc, x, y, write), returned);
        QCOMPARE(GetPixel(dc, x, y), after);
        // Whenever SetPixel reports kInvalidColor, the image must be unchanged.
        if (returned == kInvalidColor)
            QCOMPARE(dc, before);
    }

    void colourValuesAreBgr()
    {
        // RGB puts red in the low byte and blue in the third: 0x12, 0x34, 0x56 becomes 0x00563412.
        // toQRgb and fromQRgb convert between this and Qt's layout.
        QCOMPARE(RGB(0x12, 0x34, 0x56), 0x00563412);
        QCOMPARE(toQRgb(RGB(0x12, 0x34, 0x56)), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(fromQRgb(qRgb(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
    }

    void halftoneLandsExactlyInRectangle_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("inside") << QRect(5, 7, 13, 9);
        QTest::newRow("odd ratio") << QRect(0, 0, 7, 3);
        QTest::newRow("enlarge") << QRect(2, 2, 30, 25);
        // The rectangle runs from 30 to 49 but the image ends at 39, so only the part inside the
        // image is drawn.
        QTest::newRow("clipped") << QRect(30, 30, 20, 20);
    }
    void halftoneLandsExactlyInRectangle()
    {
        QFETCH(QRect, target);
        const QRgb back = qRgb(1, 2, 3);
        QImage dest(40, 40, QImage::Format_RGB32);
        dest.fill(back);
        QImage source(64, 48, QImage::Format_RGB32);
        source.fill(qRgb(200, 100, 50));
        // A 64 x 48 solid source is stretched into target. Every pixel inside must take the source
        // colour and every pixel outside must keep the background, so the edges neither bleed nor
        // leave gaps.
        HalftoneStretch(dest, target, source);
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x) {
                const QRgb expected = target.contains(x, y) ? qRgb(200, 100, 50) : back;
                QVERIFY2(dest.pixel(x, y) == expected, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void halftoneAveragesAreas()
    {
        // 4 x 2 source: a black and white checker in 2 x 2 cells; reduced to 2 x 1 each cell
        // averages to its mean. A 3 x 1 stripe reduced to 1 x 1 gives the mean of three.
        QImage checker(4, 2, QImage::Format_RGB32);
        // The left 2 x 2 cell has two white and two black pixels, a mean of 127.5. The right cell
        // is all 200.
        checker.fill(qRgb(0, 0, 0));
        checker.setPixel(0, 0, qRgb(255, 255, 255));
        checker.setPixel(1, 1, qRgb(255, 255, 255));
        checker.setPixel(2, 0, qRgb(200, 200, 200));
        checker.setPixel(3, 0, qRgb(200, 200, 200));
        checker.setPixel(2, 1, qRgb(200, 200, 200));
        checker.setPixel(3, 1, qRgb(200, 200, 200));
        const QImage small = halftoneScaled(checker, QSize(2, 1));
        QCOMPARE(small.pixel(0, 0), qRgb(128, 128, 128));  // 127.5 rounds up
        QCOMPARE(small.pixel(1, 0), qRgb(200, 200, 200));

        QImage stripe(3, 1, QImage::Format_RGB32);
        stripe.setPixel(0, 0, qRgb(30, 0, 0));
        stripe.setPixel(1, 0, qRgb(60, 0, 0));
        stripe.setPixel(2, 0, qRgb(90, 0, 0));
        // Shrinking to one pixel averages all three: (30 + 60 + 90) / 3 = 60.
        QCOMPARE(halftoneScaled(stripe, QSize(1, 1)).pixel(0, 0), qRgb(60, 0, 0));
        // 3 -> 2: each output covers one and a half inputs.
        const QImage two = halftoneScaled(stripe, QSize(2, 1));
        QCOMPARE(qRed(two.pixel(0, 0)), 40);  // (30 + 60 / 2) / 1.5
        QCOMPARE(qRed(two.pixel(1, 0)), 80);  // (60 / 2 + 90) / 1.5
    }

    void textMeasuresAndPrintAdvances()
    {
        PictureBox box;
        box.resize(200, 100);
        // The measures only need to be positive and to grow with the text, so the case does not
        // depend on the font.
        QVERIFY(box.TextWidth("Width:") > 0);
        QVERIFY(box.TextWidth("WWWW") > box.TextWidth("W"));
        QVERIFY(box.TextHeight("Ag") > 0);
        box.setForeColor(RGB(255, 0, 0));
        box.Print("Hola");
        // Print moves CurrentY down by one line height of the text printed.
        QCOMPARE(box.CurrentY(), double(box.TextHeight("Hola")));
        bool inked = false;
        // Looks for any pixel that differs from the background inside the text's measured box,
        // which shows the text was drawn at the top left.
        for (int y = 0; y < box.TextHeight("Hola") && !inked; ++y)
            for (int x = 0; x < box.TextWidth("Hola") && !inked; ++x)
                inked = GetPixel(box.hDC(), x, y) != box.BackColor();
        QVERIFY(inked);
    }

    void imageControlSizesAndStretch()
    {
        ImageControl image;
        image.resize(3, 3);
        image.setPicture(fixtures::quadrants(16, 12));
        // Without stretch the control takes the picture's size, and the earlier 3 x 3 is dropped.
        QCOMPARE(image.size(), QSize(16, 12));
        image.setStretch(true);
        image.resize(40, 30);
        // With stretch on, setting a picture keeps the 40 x 30 size and scales the picture to fill
        // it.
        image.setPicture(fixtures::quadrants(16, 12));
        QCOMPARE(image.size(), QSize(40, 30));
        const QImage shown = image.grab().toImage();
        // (35, 25) lies in the bottom-right quarter of 40 x 30, where the stretched white quadrant
        // lands.
        QCOMPARE(shown.pixelColor(35, 25), QColor(255, 255, 255));  // bottom-right quadrant stretched
        image.setAppearance(5);
        // A value of 5 is not kept; Appearance then reads 1.
        QCOMPARE(image.Appearance(), 1);
    }

    void flatImageControlShowsEveryPixel_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("natural size") << false;
        QTest::newRow("stretched") << true;
    }
    void flatImageControlShowsEveryPixel()
    {
        QFETCH(bool, stretch);
        QImage red(10, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        ImageControl image;
        // Without stretch the control shrinks to 10 x 8; with it, it stays 20 x 16. Either way
        // there is no border, so every edge pixel must be the picture's red.
        image.setStretch(stretch);
        image.resize(20, 16);
        image.setPicture(red);
        const QImage shown = image.grab().toImage();
        for (int x = 0; x < shown.width(); ++x)
            for (int y : {0, shown.height() - 1})
                QCOMPARE(shown.pixelColor(x, y), QColor(Qt::red));
        for (int y = 0; y < shown.height(); ++y)
            for (int x : {0, shown.width() - 1})
                QCOMPARE(shown.pixelColor(x, y), QColor(Qt::red));
    }

    // A single border frames the picture: the edge is the border's, the picture lies whole inside.
    void borderedImageControlFramesItsPicture_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("natural size") << false;
        QTest::newRow("stretched") << true;
    }
    void borderedImageControlFramesItsPicture()
    {
        QFETCH(bool, stretch);
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        ImageControl image;
        image.setStretch(stretch);
        image.resize(36, 28);
        image.setBorderStyle(1);
        image.setPicture(picture);
        // The border adds 2 on each side: 16 x 12 becomes 20 x 16 without stretch, while with
        // stretch the set 36 x 28 is kept.
        QCOMPARE(image.size(), stretch ? QSize(36, 28) : QSize(20, 16));
        const QImage shown = image.grab().toImage();
        // The area inside the border is the control's rectangle minus 2 on every side. Its corners
        // must be picture pixels.
        const QRect inside = QRect(QPoint(0, 0), image.size()).adjusted(2, 2, -2, -2);
        for (const QPoint& edge : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)})
            QVERIFY(shown.pixelColor(edge) != QColor(10, 200, 30));
        for (const QPoint& corner : {inside.topLeft(), inside.bottomRight()})
            QCOMPARE(shown.pixelColor(corner), QColor(10, 200, 30));
    }

    // A single border is the classic sunken edge of a picture box: two lines, dark grey outside
    // and black inside at the top and left, white outside and the light face grey inside at the
    // bottom and right; the picture starts inside it.
    void singleBorderIsTheSunkenEdge_data()
    {
        QTest::addColumn<bool>("pictureBox");
        QTest::newRow("picture box") << true;
        QTest::newRow("image control") << false;
    }
    void singleBorderIsTheSunkenEdge()
    {
        QFETCH(bool, pictureBox);
        const QColor green(10, 200, 30);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(green);
        std::unique_ptr<QWidget> control;
        if (pictureBox) {
            auto* box = new PictureBox;
            box->setBorderStyle(1);
            // Auto-size makes the box take the picture's size plus the border, so both controls
            // reach the same 44 x 34.
            box->setAutoSize(true);
            box->setPicture(picture);
            control.reset(box);
        } else {
            auto* image = new ImageControl;
            image->setBorderStyle(1);
            image->setPicture(picture);
            control.reset(image);
        }
        // 40 + 4 by 30 + 4: two border lines on each side.
        QCOMPARE(control->size(), QSize(44, 34));
        const QImage shown = control->grab().toImage();
        // r and b are the last column and row. The points are taken from the two outer and the two
        // inner lines, and from the first picture pixels at (2, 2) and (r - 2, b - 2).
        const int r = shown.width() - 1, b = shown.height() - 1;
        const QColor darkGrey(128, 128, 128), black(0, 0, 0), white(255, 255, 255), lightGrey(224, 224, 224);
        const QList<QPair<QPoint, QColor>> edge{
            {{0, 0}, darkGrey},       {{20, 0}, darkGrey},      {{0, 15}, darkGrey}, {{r - 1, 0}, darkGrey},
            {{1, 1}, black},          {{20, 1}, black},         {{1, 15}, black},    {{r, b}, white},
            {{20, b}, white},         {{r, 15}, white},         {{0, b}, white},     {{r - 1, b - 1}, lightGrey},
            {{20, b - 1}, lightGrey}, {{r - 1, 15}, lightGrey}, {{2, 2}, green},     {{r - 2, b - 2}, green}};
        for (const auto& [at, colour] : edge)
            QVERIFY2(shown.pixelColor(at) == colour,
                     qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(shown.pixelColor(at).name(), colour.name())));
    }

    void imageControlDoubleClickIsOneClickThenDblClick()
    {
        ImageControl image;
        image.resize(20, 20);
        QStringList events;
        // The signals are recorded in order, so the list shows both which fired and in what
        // sequence.
        connect(&image, &ImageControl::Click, [&] { events << "Click"; });
        connect(&image, &ImageControl::DblClick, [&] { events << "DblClick"; });
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
        // A plain click fires Click alone.
        QCOMPARE(events, QStringList({"Click"}));
        events.clear();
        // What the window system delivers for a double click: press, release, double-click press, release.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const QPointF at(5, 5);
            // The buttons argument holds the buttons down after the event, so releases carry
            // NoButton.
            QMouseEvent event(type, at, image.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&image, &event);
        }
        // The double-click press adds DblClick and no second Click, so a double click gives
        // exactly one Click followed by one DblClick.
        QCOMPARE(events, QStringList({"Click", "DblClick"}));
        events.clear();
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
        // A later single click again gives only Click, so no double-click state carries over.
        QCOMPARE(events, QStringList({"Click"}));
    }
};

QTEST_MAIN(SurfacesTest)
#include "tst_surfaces.moc"
