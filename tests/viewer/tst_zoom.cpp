// Zoom in and out, zoom power, fit, natural size and scrolling of the Normal picture.
#include "ViewerRig.h"
#include "viewer/NearestMap.h"

#include <QtTest>

class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void zoomSteps_data()
    {
        // Power is the zoom-power bar value; -1 leaves setZoomPower uncalled.
        QTest::addColumn<int>("power");  // the zoom-power bar; -1 leaves the start-up step 0.05
        QTest::addColumn<QList<int>>("directions");
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<float>("shownWidth");
        QTest::addColumn<float>("shownHeight");
        QTest::addColumn<int>("count");
        QTest::newRow("in") << -1 << QList<int>{+1} << QSize(672, 504) << 672.0f << 504.0f << 1;
        QTest::newRow("out") << -1 << QList<int>{-1} << QSize(608, 456) << 608.0f << 456.0f << -1;
        // Steps multiply, so in then out is 640*1.05*0.95 = 638.4 by 478.8, not 640 by 480, even
        // though the net count is back to 0. The surface holds the whole sizes 638 x 479.
        QTest::newRow("in then out") << -1 << QList<int>{+1, -1} << QSize(638, 479) << 638.4f << 478.8f << 0;
        QTest::newRow("power 50 in") << 50 << QList<int>{+1} << QSize(960, 720) << 960.0f << 720.0f << 1;
        QTest::newRow("power 50 out") << 50 << QList<int>{-1} << QSize(320, 240) << 320.0f << 240.0f << -1;
        // Power 0 makes the step 0: the size stays 640 x 480 while the status count still goes up
        // to 2.
        QTest::newRow("power 0") << 0 << QList<int>{+1, +1} << QSize(640, 480) << 640.0f << 480.0f << 2;
    }
    void zoomSteps()
    {
        QFETCH(int, power);
        QFETCH(QList<int>, directions);
        QFETCH(QSize, surface);
        QFETCH(float, shownWidth);
        QFETCH(float, shownHeight);
        QFETCH(int, count);
        ViewerRig rig;
        rig.open(640, 480);
        if (power >= 0)
            rig.panel->zoom.setZoomPower(power);
        for (int d : directions)
            rig.panel->zoom.Zoom(d);
        QCOMPARE(rig.surfaceSize(), surface);
        QCOMPARE(rig.panel->picture.shownWidth(), shownWidth);
        QCOMPARE(rig.panel->picture.shownHeight(), shownHeight);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:640    Height:480   Zoom 1:%1").arg(count));
    }

    void zoomPowerIsTheBarOverAHundred()
    {
        ViewerRig rig;
        // The step starts at 0.05, and a power of 35 sets it to 35/100 = 0.35.
        QCOMPARE(rig.settings.ZoomStep, 0.05f);
        rig.panel->zoom.setZoomPower(35);
        QCOMPARE(rig.settings.ZoomStep, 0.35f);
    }

    void zoomedPixelsAreTheNearestMappingOfTheHolder()
    {
        ViewerRig rig;
        const QImage source = fixtures::quadrants(64, 48);
        rig.open(source);
        rig.panel->zoom.setZoomPower(50);
        rig.panel->zoom.ZoomIn();
        // At power 50 one ZoomIn makes 64 x 48 into 64*1.5 by 48*1.5 = 96 x 72.
        QCOMPARE(rig.surfaceSize(), QSize(96, 72));
        const QImage shown = *rig.picDest->Image();
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x)
                QCOMPARE(shown.pixel(x, y), source.pixel(nearestSource(x, 96, 64), nearestSource(y, 72, 48)));
    }

    void repeatedZoomDrawsFromTheHolder()
    {
        // Out and back in: the colours come from the holder, not from the smaller drawing.
        ViewerRig rig;
        // Row 0 alternates blue and red; row 1 is black.
        QImage stripes(8, 2, QImage::Format_RGB32);
        for (int x = 0; x < 8; ++x)
            stripes.setPixel(x, 0, x % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)), stripes.setPixel(x, 1, qRgb(0, 0, 0));
        rig.open(stripes);
        rig.panel->zoom.setZoomPower(50);
        rig.panel->zoom.ZoomOut();  // 4 x 1: only one colour of each pair survives in the drawing
        rig.panel->zoom.ZoomIn();   // 6 x 2 drawn from the holder again
        rig.panel->zoom.NaturalSize();
        // NaturalSize gives back the exact stripes only if each redraw reads the loaded picture
        // and not the previous drawing.
        QCOMPARE(*rig.picDest->Image(), stripes);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:8    Height:2   Zoom 1:0"));
    }

    void fit_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<float>("shownWidth");
        QTest::addColumn<float>("shownHeight");
        QTest::addColumn<QSize>("surface");
        // The rows imply a fit area of 777 x 433. The scale is the smaller of 777/width and
        // 433/height: for 200 x 100 that is 3.885, giving 777 by 388.5.
        QTest::newRow("small, wide") << QSize(200, 100) << 777.0f << 388.5f << QSize(777, 388);
        QTest::newRow("square, large") << QSize(1000, 1000) << 433.0f << 433.0f << QSize(433, 433);
        QTest::newRow("the area") << QSize(777, 433) << 777.0f << 433.0f << QSize(777, 433);
    }
    void fit()
    {
        QFETCH(QSize, natural);
        QFETCH(float, shownWidth);
        QFETCH(float, shownHeight);
        QFETCH(QSize, surface);
        ViewerRig rig;
        rig.open(natural.width(), natural.height());
        rig.panel->zoom.ZoomIn();
        rig.panel->zoom.Fit();
        QVERIFY(qAbs(rig.panel->picture.shownWidth() - shownWidth) < 1e-3f);
        QVERIFY(qAbs(rig.panel->picture.shownHeight() - shownHeight) < 1e-3f);
        QCOMPARE(rig.surfaceSize(), surface);
        // Fit resets the zoom count to 0, and because the picture fits, both scroll bars are
        // disabled with a maximum of 0.
        QCOMPARE(rig.panel->picture.zoomCount(), int16_t(0));
        QVERIFY(!rig.hsl->isEnabled());
        QVERIFY(!rig.vsl->isEnabled());
        QCOMPARE(rig.hsl->maximum(), 0);
        QCOMPARE(rig.vsl->maximum(), 0);
    }

    void scrollingMovesTheSurfaceAndZoomOutClampsIt()
    {
        ViewerRig rig;
        rig.open(1000, 300);
        rig.hsl->setValue(rig.hsl->maximum());
        // 1000 wide in the 777-wide area gives a scroll maximum of 223, and the surface moves left
        // by that much.
        QCOMPARE(rig.picDest->x(), -223);
        rig.panel->zoom.setZoomPower(50);
        // 1000*0.5 = 500 fits in 777, so the maximum drops to 0 and the surface is clamped back to
        // x = 0.
        rig.panel->zoom.ZoomOut();  // 500 wide: fits
        QCOMPARE(rig.hsl->maximum(), 0);
        QVERIFY(!rig.hsl->isEnabled());
        QCOMPARE(rig.picDest->x(), 0);
    }

    void scrollPositionsPersistAcrossZoom()
    {
        ViewerRig rig;
        rig.open(640, 480);
        rig.vsl->setValue(40);
        rig.panel->zoom.ZoomIn();  // 504 high: maximum 71
        // 504 - 433 = 71. The value 40 is kept and moves the surface up by 40.
        QCOMPARE(rig.vsl->maximum(), 71);
        QCOMPARE(rig.vsl->value(), 40);
        QCOMPARE(rig.picDest->y(), -40);
        QCOMPARE(rig.vsl->singleStep(), 100);
        QCOMPARE(rig.vsl->pageStep(), 100);
    }

    void deepZoomScrollsBeyondSixteenBits()
    {
        ViewerRig rig;
        rig.open(640, 480);
        rig.panel->zoom.setZoomPower(50);
        for (int i = 0; i < 10; ++i)
            rig.panel->zoom.ZoomIn();
        // 640*1.5^10 is about 36906, more than a signed 16-bit value holds.
        QVERIFY(rig.surfaceSize().width() > 32767);
        QCOMPARE(rig.hsl->maximum(), rig.surfaceSize().width() - 777);
        rig.hsl->setValue(rig.hsl->maximum());
        QCOMPARE(rig.picDest->x(), -rig.hsl->maximum());
        // The visible corner is still the holder's bottom-right colour.
        const QImage corner = rig.picDest->renderRegion(QRect(rig.surfaceSize().width() - 1, 0, 1, 1));
        // The pixel in the surface's last column and first row must match the loaded picture's
        // pixel (639, 0).
        QCOMPARE(corner.pixel(0, 0), rig.panel->picture.picture().pixel(639, 0));
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void aSizeBeyondTheCapIsRefusedAndThePictureStaysUsable()
    {
        ViewerRig rig;
        rig.open(640, 480);
        rig.panel->zoom.setZoomPower(50);
        QSize before;
        // Zooming goes on until the first message appears, at most 40 times. `before` keeps the
        // size from before the step that was refused.
        for (int i = 0; i < 40 && rig.fakes.messages.calls.isEmpty(); ++i) {
            before = rig.surfaceSize();
            rig.panel->zoom.ZoomIn();
        }
        QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Error en Tamaño")});
        QCOMPARE(rig.fakes.messages.calls.first().icon, msgbox::Icon::Information);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Nimbora -: Error en Tamaño"));
        // The refused step leaves the surface and the scroll ranges at their last good values.
        QCOMPARE(rig.surfaceSize(), before);
        QCOMPARE(rig.hsl->maximum(), before.width() - 777);  // ranges still set
        rig.panel->zoom.Fit();
        // 433/480 is the smaller scale, so 640 becomes 577 wide and 480 becomes 433 high.
        QCOMPARE(rig.surfaceSize(), QSize(577, 433));
    }

    void commandsWithoutAPictureDoNothing()
    {
        ViewerRig rig;
        rig.panel->zoom.ZoomIn();
        rig.panel->zoom.ZoomOut();
        rig.panel->zoom.Fit();
        rig.panel->zoom.NaturalSize();
        QCOMPARE(rig.panel->picture.zoomCount(), int16_t(0));
        QCOMPARE(rig.lblStatus->text(), QString());
        // Without a picture the surface stays 1 x 1, the status stays empty and the count stays 0.
        QCOMPARE(rig.surfaceSize(), QSize(1, 1));
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
