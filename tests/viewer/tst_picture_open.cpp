// Opening, showing and closing the Normal picture; the status line; the nearest-neighbour surface.
#include "ViewerRig.h"
#include "viewer/NearestMap.h"
#include "viewer/SingleText.h"

#include <QtTest>

class TestPictureOpen : public QObject {
    Q_OBJECT
private slots:
    // singleText must print every value without an exponent and without trailing zeros.
    void singleTextForms_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 640.0f << "640";
        QTest::newRow("tenths") << 638.4f << "638.4";
        QTest::newRow("half") << 388.5f << "388.5";
        // 400 / 768 = 0.520833..., printed with seven significant digits.
        QTest::newRow("seven digits") << float(400.0 / 768.0) << "0.5208333";
        QTest::newRow("zero") << 0.0f << "0";
        // No exponent below 1E+07, however few digits the number has.
        QTest::newRow("100000") << 100000.0f << "100000";
        QTest::newRow("200000") << 200000.0f << "200000";
        QTest::newRow("1000000") << 1000000.0f << "1000000";
        // 2^24 is the largest float up to which every integer is exact, and it still prints in
        // full.
        QTest::newRow("2^24") << 16777216.0f << "16777216";
    }
    void singleTextForms()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(singleText(value), text);
        // The default locale is saved and restored around the change, so later rows and tests keep
        // it.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const QString spanish = singleText(value);
        QLocale::setDefault(before);
        // Under the Spanish locale the only difference expected is the decimal comma replacing the
        // point.
        QCOMPARE(spanish, QString(text).replace('.', ','));
    }

    void singleTextUsesTheUsersDecimalSeparator()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const QString text = singleText(638.4f);
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("638,4"));
        // Even at five digits no thousands separator is added.
        QCOMPARE(singleText(12345.0f), QStringLiteral("12345"));  // no thousands separator
    }

    // The visible area is 777 x 433. A scroll bar turns on only when the picture's side exceeds
    // the area, and its maximum is the excess.
    void openShowsThePictureAtNaturalSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("hOn");
        QTest::addColumn<int>("hMax");
        QTest::addColumn<bool>("vOn");
        QTest::addColumn<int>("vMax");
        // 480 - 433 = 47 rows to scroll; the width of 640 fits within 777.
        QTest::newRow("640x480") << QSize(640, 480) << false << 0 << true << 47;
        // 1000 - 777 = 223 columns to scroll.
        QTest::newRow("1000 wide") << QSize(1000, 300) << true << 223 << false << 0;
        QTest::newRow("exactly the area") << QSize(777, 433) << false << 0 << false << 0;
        // 39223 exceeds the signed 16-bit range, so the scroll maximum must be held in a wider
        // type.
        QTest::newRow("beyond 16 bits") << QSize(40000, 10) << true << 40000 - 777 << false << 0;
    }
    void openShowsThePictureAtNaturalSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, hOn);
        QFETCH(int, hMax);
        QFETCH(bool, vOn);
        QFETCH(int, vMax);
        ViewerRig rig;
        const QString path = rig.open(size.width(), size.height());

        QCOMPARE(rig.surfaceSize(), size);
        QCOMPARE(rig.panel->picture.picture().size(), size);
        QCOMPARE(rig.panel->picture.picFile(), path);
        QCOMPARE(rig.Textpropi->text(), path);
        QCOMPARE(rig.shell.captionText, QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));
        // The status line uses these exact gaps; Zoom 1:0 means no zoom step has been taken.
        QCOMPARE(rig.lblStatus->text(),
                 QStringLiteral("Width:%1    Height:%2   Zoom 1:0").arg(size.width()).arg(size.height()));
        QCOMPARE(rig.hsl->isEnabled(), hOn);
        QCOMPARE(rig.hsl->maximum(), hMax);
        QCOMPARE(rig.vsl->isEnabled(), vOn);
        QCOMPARE(rig.vsl->maximum(), vMax);
        // Opening calls the shell's Normal and then PasteTest, in that order.
        QCOMPARE(rig.shell.calls, QStringList({"Normal", "PasteTest"}));
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void openDialogHasTheProgramsTextsAndKeepsTheName()
    {
        ViewerRig rig;
        const QString path = rig.open(20, 10);
        // The first dialog call is the one made by rig.open.
        const FileDialogRequest& request = rig.fakes.dialogs.calls.first().request;
        QCOMPARE(request.title, QStringLiteral("Nimbora : Abrir imagen"));
        QCOMPARE(request.nameFilters.size(), 7);
        QVERIFY(request.nameFilters.first().startsWith(QStringLiteral("Todos los formatos de Imagen soportados")));
        QVERIFY(request.nameFilters.first().contains(QStringLiteral("*.dng")));
        QVERIFY(request.nameFilters.at(5).startsWith(QStringLiteral("Imagen RAW de cámara (")));
        QVERIFY(request.nameFilters.at(5).endsWith(
            QStringLiteral("(*.dng *.cr2 *.cr3 *.nef *.arw *.orf *.rw2 *.raf *.pef *.srw)")));
        QVERIFY(request.nameFilters.last().startsWith(QStringLiteral("Iconos (*.ico;*.cur)")));
        // Before anything has been opened, the dialog offers this fixed default name.
        QCOMPARE(request.fileName, QStringLiteral("C:\\imagenes\\133.jpg"));
        // With no answer queued, the fake dialog cancels; its preset name is now the path opened
        // last.
        rig.panel->openClose.Open();  // cancelled now; the dialog shows the last name
        QCOMPARE(rig.fakes.dialogs.calls.last().request.fileName, path);
    }

    void cancelLeavesEverythingAsItWas()
    {
        ViewerRig rig;
        const QString path = rig.open(640, 480);
        // One ZoomIn takes 640 x 480 to 672 x 504, a factor of 1.05, which the cancelled open must
        // not undo.
        rig.panel->zoom.ZoomIn();
        rig.shell.calls.clear();
        const QString status = rig.lblStatus->text();

        rig.panel->openClose.Open();  // no answer queued: Cancel

        QCOMPARE(rig.panel->picture.picFile(), path);
        QCOMPARE(rig.shell.captionText, QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));
        QCOMPARE(rig.surfaceSize(), QSize(672, 504));
        QCOMPARE(rig.lblStatus->text(), status);
        // A cancelled open makes no shell call at all.
        QVERIFY(rig.shell.calls.isEmpty());
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void aFileThatDoesNotLoadIsNamedAndTheOldPictureStays()
    {
        ViewerRig rig;
        const QString good = rig.open(640, 480);
        const QString bad = rig.dir.filePath(QStringLiteral("broken.jpg"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        f.close();
        rig.shell.calls.clear();
        rig.fakes.dialogs.fileAnswers.enqueue(bad);

        rig.panel->openClose.Open();
        rig.waitLoaded();

        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        // The message names the file that failed.
        QVERIFY(rig.messageTexts().first().contains(bad));
        QVERIFY(rig.messageTexts().first().contains(QStringLiteral("481")));
        QCOMPARE(rig.panel->picture.picFile(), good);
        QCOMPARE(rig.surfaceSize(), QSize(640, 480));
        QCOMPARE(rig.panel->picture.picture().size(), QSize(640, 480));
        QCOMPARE(rig.shell.captionText, QStringLiteral("Nimbora -[") + good + QStringLiteral("]"));
        // Neither Normal nor PasteTest is called when the load fails.
        QVERIFY(rig.shell.calls.isEmpty());
    }

    // A picture too wide to draw: the message, and nothing of the earlier picture is left to
    // show, save or copy.
    void aFailedDrawLeavesNothingOfTheEarlierPicture()
    {
        ViewerRig rig;
        rig.open(fixtures::quadrants(640, 480));
        // At 1000001 x 1 the image still allocates, so the failure has to come from drawing it.
        QImage wide(1000001, 1, QImage::Format_RGB32);
        QVERIFY(!wide.isNull());
        wide.fill(Qt::blue);
        rig.open(wide, QStringLiteral("wide.bmp"));
        QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Error en Tamaño")});
        // The same error text also replaces the status line, behind the program name.
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Nimbora -: Error en Tamaño"));
        QVERIFY(!rig.picDest->hasPicture());
        const QImage shown = rig.picDest->renderRegion(QRect(QPoint(0, 0), rig.surfaceSize()));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));                   // black in the earlier picture
        QCOMPARE(shown.pixel(0, shown.height() - 1), qRgb(255, 255, 255));  // blue in it

        rig.fakes.messages.calls.clear();
        const QString target = rig.dir.filePath("after.bmp");
        rig.fakes.dialogs.fileAnswers.enqueue(target);
        // Save As writes no file and reports its own error instead.
        rig.panel->transfer.SaveAs();
        QVERIFY(!QFile::exists(target));
        QCOMPARE(rig.messageTexts(),
                 QStringList{QStringLiteral("Error en Guardar como o cancelo una apertura de imagen...")});
        rig.panel->transfer.Copy();
        const QImage copied = rig.fakes.clipboard.offered.value(clipformat::kBitmap);
        // The clipboard is offered the white surface, not the earlier picture.
        QCOMPARE(copied.pixel(0, 0), qRgb(255, 255, 255));
    }

    void closeEmptiesThePictureAndKeepsTheRest()
    {
        ViewerRig rig;
        const QString path = rig.open(640, 480);
        // One ZoomOut takes 640 x 480 to 608 x 456, a factor of 0.95.
        rig.panel->zoom.ZoomOut();
        rig.vsl->setValue(10);
        rig.shell.calls.clear();

        rig.panel->openClose.Close();

        QVERIFY(!rig.picDest->hasPicture());
        QVERIFY(rig.panel->picture.picture().isNull());
        QCOMPARE(rig.panel->picture.picFile(), QString());
        // Close calls PictureOff and then PasteTest; the caption and status keep what they had.
        QCOMPARE(rig.shell.calls, QStringList({"PictureOff", "PasteTest"}));
        QCOMPARE(rig.shell.captionText, QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:640    Height:480   Zoom 1:-1"));
        QCOMPARE(rig.panel->picture.naturalWidth(), 640.0f);
        QCOMPARE(rig.panel->picture.shownWidth(), 608.0f);
        // The natural size, shown size and zoom step all survive the close.
        QCOMPARE(rig.panel->picture.zoomCount(), int16_t(-1));
        // The empty surface shows white at the size it had.
        const QImage shown = *rig.picDest->Image();
        QCOMPARE(shown.size(), QSize(608, 456));
        QCOMPARE(shown.pixel(5, 5), qRgb(255, 255, 255));
    }

    void openingAgainReplacesThePicture()
    {
        ViewerRig rig;
        rig.open(640, 480);
        const QString second = rig.open(fixtures::quadrants(100, 50), QStringLiteral("second.bmp"));
        QCOMPARE(rig.surfaceSize(), QSize(100, 50));
        QCOMPARE(rig.panel->picture.picFile(), second);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:100    Height:50   Zoom 1:0"));
    }

    void transparentPicturesAreShownOnWhite()
    {
        ViewerRig rig;
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        icon.setPixel(1, 1, qRgba(255, 0, 0, 255));
        // A pasted picture goes through the same white backing as an opened one.
        rig.panel->transfer.ShowPastedPicture(icon);
        const QImage shown = *rig.picDest->Image();
        // A fully transparent pixel becomes white, while the opaque red one keeps its colour.
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(1, 1), qRgb(255, 0, 0));
    }

    // Every expected index equals floor((i + 0.5) * source / shown). For "half", i = 1 gives 1.5 *
    // 2 = 3.
    void nearestRuleTakesThePixelUnderTheCentre_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("map");
        QTest::newRow("same") << 3 << 3 << QList<int>{0, 1, 2};
        QTest::newRow("double") << 3 << 6 << QList<int>{0, 0, 1, 1, 2, 2};
        QTest::newRow("half") << 6 << 3 << QList<int>{1, 3, 5};
        // A single shown pixel has its centre at 0.5 * 5 = 2.5, so it takes source pixel 2.
        QTest::newRow("one shown") << 5 << 1 << QList<int>{2};
    }
    void nearestRuleTakesThePixelUnderTheCentre()
    {
        QFETCH(int, source);
        QFETCH(int, shown);
        QFETCH(QList<int>, map);
        for (int i = 0; i < shown; ++i)
            QCOMPARE(nearestSource(i, shown, source), map[i]);
    }

    void paintedRegionsAgreeWithTheWholeBitmap()
    {
        // A region drawn alone (as the screen draws it) is the same as that part of the full bitmap.
        ViewerRig rig;
        // Each pixel gets its own colour from x and y, so any wrong mapping shows up as a
        // mismatch.
        QImage picture(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, qRgb(x * 30, y * 50, 7));
        // At 23 x 17 from 7 x 5 the scale is not a whole number, so rounding is exercised in both
        // directions.
        QVERIFY(rig.picDest->drawAtSize(picture, 23, 17));
        const QImage whole = *rig.picDest->Image();
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                QCOMPARE(whole.pixel(x, y), picture.pixel(nearestSource(x, 23, 7), nearestSource(y, 17, 5)));
        // The region starts at odd offsets inside the surface, so it checks that region drawing
        // maps to the same source pixels as the whole bitmap.
        const QRect part(5, 3, 9, 8);
        QCOMPARE(rig.picDest->renderRegion(part), whole.copy(part));
    }
};

QTEST_MAIN(TestPictureOpen)
#include "tst_picture_open.moc"
