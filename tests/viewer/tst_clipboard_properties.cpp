// Copy, Cut, Paste and the file properties of the Normal picture.
#include "ViewerRig.h"

#include <QtTest>

// Each slot builds its own ViewerRig, so no picture, clipboard content or message carries over
// from one test to the next.
class TestClipboardProperties : public QObject {
    Q_OBJECT
private slots:
    void copyPutsThePictureAsShown()
    {
        ViewerRig rig;
        rig.open(640, 480);
        rig.panel->zoom.ZoomIn();
        // A stale DIB is put on the fake clipboard beforehand, so the key check below shows that
        // Copy empties the clipboard before offering its one bitmap format.
        rig.fakes.clipboard.offered.insert(clipformat::kDib, QImage(1, 1, QImage::Format_RGB32));
        // Paste starts disabled so the check after Copy shows that Copy is what enables it.
        rig.mnuPaste->setEnabled(false);

        rig.panel->transfer.Copy();

        QCOMPARE(rig.fakes.clipboard.offered.keys(), QList<int>{clipformat::kBitmap});  // cleared first
        // One ZoomIn grows 640 x 480 to 672 x 504 (a factor of 1.05), and the clipboard gets that
        // shown size rather than the file's.
        QCOMPARE(rig.fakes.clipboard.offered.value(clipformat::kBitmap).size(), QSize(672, 504));
        QVERIFY(rig.mnuPaste->isEnabled());
        // Unlike Cut, Copy leaves the picture on the surface.
        QVERIFY(rig.picDest->hasPicture());
    }

    void cutThenPasteShowsTheCutSizeAsNatural()
    {
        ViewerRig rig;
        const QString path = rig.open(640, 480);
        rig.panel->zoom.ZoomIn();
        // The caption is kept and the shell calls cleared here, so the later checks see only what
        // Cut and Paste do to the window.
        const QString caption = rig.shell.captionText;
        rig.shell.calls.clear();

        rig.panel->transfer.Cut();
        QVERIFY(!rig.picDest->hasPicture());
        // Cut empties the surface and the held picture but keeps the file name, and the status
        // still reports the file's own 640 x 480.
        QVERIFY(rig.panel->picture.picture().isNull());
        QCOMPARE(rig.panel->picture.picFile(), path);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:640    Height:480   Zoom 1:1"));

        rig.panel->transfer.Paste();
        QCOMPARE(rig.surfaceSize(), QSize(672, 504));
        QCOMPARE(rig.panel->picture.picture().size(), QSize(672, 504));
        // The pasted 672 x 504 becomes the natural size, so the status's zoom reading drops from
        // 1:1 to 1:0.
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:672    Height:504   Zoom 1:0"));
        QCOMPARE(rig.shell.captionText, caption);
        QCOMPARE(rig.panel->picture.picFile(), path);
        // The scroll range is the shown height less the 433-pixel picture area: 504 - 433 = 71.
        QCOMPARE(rig.vsl->maximum(), 504 - 433);
        QVERIFY(rig.fakes.messages.calls.isEmpty());
        QVERIFY(!rig.shell.calls.contains("Normal"));  // paste changes no mode
    }

    void pasteTakesTheFirstFormatOffered_data()
    {
        QTest::addColumn<QList<int>>("formats");
        QTest::addColumn<int>("taken");
        // Format numbers in offer order; the expected one is always the first in its list.
        QTest::newRow("bitmap first") << QList<int>{2, 3, 8} << 2;
        QTest::newRow("metafile") << QList<int>{3, 8} << 3;
        QTest::newRow("dib") << QList<int>{8} << 8;
    }
    void pasteTakesTheFirstFormatOffered()
    {
        QFETCH(QList<int>, formats);
        QFETCH(int, taken);
        ViewerRig rig;
        // Each format carries a picture 10 x its number wide, so the shown width tells which one
        // Paste took: format 3 gives 30 x 5.
        for (int f : formats)
            rig.fakes.clipboard.offered.insert(f, QImage(10 * f, 5, QImage::Format_RGB32));
        rig.panel->transfer.Paste();
        QCOMPARE(rig.surfaceSize(), QSize(10 * taken, 5));
        // The natural width follows the pasted picture too, not just the surface.
        QCOMPARE(rig.panel->picture.naturalWidth(), float(10 * taken));
    }

    void pasteWithAnEmptyClipboard()
    {
        ViewerRig rig;
        rig.panel->transfer.Paste();
        QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Portapapeles vacio")});
        // The empty-clipboard message is shown with no icon.
        QCOMPARE(rig.fakes.messages.calls.first().icon, msgbox::Icon::None);
    }

    void aPastedPictureTooLargeToShowKeepsTheEarlierOne()
    {
        ViewerRig rig;
        rig.open(64, 48);
        // A 1 x 1,000,001 picture is a few megabytes but beyond the surface's side limit.
        QImage tall(1, PictureSurface::kMaxSide + 1, QImage::Format_RGB32);
        // The picture itself could be made, so the refusal below comes from the surface's side
        // limit alone.
        QVERIFY(!tall.isNull());
        rig.panel->transfer.ShowPastedPicture(tall);
        QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Error en pegado")});
        // The file name is replaced by the paste error text, while the holder and the surface both
        // keep the 64 x 48 picture opened before.
        QCOMPARE(rig.panel->picture.picFile(), QStringLiteral("Nimbora -: Error de pegado"));
        QCOMPARE(rig.surfaceSize(), QSize(64, 48));
        QCOMPARE(rig.panel->picture.picture().size(), QSize(64, 48));
    }

    void copyOfABitmapTooLargeToMakeReportsAndDisablesPaste()
    {
        ViewerRig rig;
        rig.open(640, 480);
        rig.panel->zoom.setZoomPower(50);
        for (int i = 0; i < 9; ++i)
            rig.panel->zoom.ZoomIn();  // 24603 x 18452 shown without a bitmap; as one it needs 1.8 GB
        rig.mnuPaste->setEnabled(true);
        rig.panel->transfer.Copy();
        // One message naming Error 7; Paste is disabled and nothing was offered to the clipboard.
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        QVERIFY(rig.messageTexts().first().contains(QStringLiteral("Error 7")));
        QVERIFY(!rig.mnuPaste->isEnabled());
        QVERIFY(rig.fakes.clipboard.offered.isEmpty());
        rig.panel->transfer.Cut();  // refused the same way: the picture stays
        QVERIFY(rig.picDest->hasPicture());
    }

    void properties_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::addColumn<bool>("error");
        // With nothing opened the viewer falls back on a preset file name, which does not exist
        // here, so the properties report "Error".
        QTest::newRow("before any open: the preset name") << false << true;
        QTest::newRow("the opened file") << true << false;
    }
    void properties()
    {
        QFETCH(bool, openFirst);
        QFETCH(bool, error);
        ViewerRig rig;
        const QString path = openFirst ? rig.open(20, 10) : QStringLiteral("C:\\imagenes\\133.jpg");
        rig.panel->properties.Show();
        // The shell's properties call and the Textpropi field both get the same path.
        QCOMPARE(rig.fakes.shell.calls, QStringList{path});
        QCOMPARE(rig.Textpropi->text(), path);
        QCOMPARE(rig.messageTexts(), error ? QStringList{QStringLiteral("Error")} : QStringList());
    }

    void propertiesAfterAPasteAreThoseOfTheOpenedFile()
    {
        ViewerRig rig;
        const QString path = rig.open(20, 10);
        rig.fakes.clipboard.offered.insert(clipformat::kBitmap, QImage(5, 5, QImage::Format_RGB32));
        rig.panel->transfer.Paste();
        // The opened file is removed after the paste; the properties still go to that path, not to
        // the pasted picture, and report the missing file.
        QFile::remove(path);
        rig.panel->properties.Show();
        QCOMPARE(rig.fakes.shell.calls, QStringList{path});
        QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Error")});  // the file is gone
    }
};

QTEST_MAIN(TestClipboardProperties)
#include "tst_clipboard_properties.moc"
