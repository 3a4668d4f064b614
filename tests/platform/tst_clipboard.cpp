/*
 * Tests how a picture format is chosen from a clipboard, and how the system clipboard adapter
 * stores and reads images. A fake clipboard built from table rows checks which of several offered
 * formats wins. The other two tests use the real Qt clipboard, so they replace whatever the
 * desktop clipboard holds.
 */
#include "platform/Clipboard.h"
#include "support/FakeClipboard.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void pictureFormatsAreTestedInOrder_data()
    {
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("first");
        // Each row lists the offered format numbers and the one expected back, where 0 means no
        // picture: the text-only row's 1 is not a picture format, and the all row shows that 2
        // wins over 9, 8 and 3.
        QTest::newRow("nothing") << QList<int>{} << 0;
        QTest::newRow("text only") << QList<int>{1} << 0;
        QTest::newRow("bitmap") << QList<int>{2} << 2;
        QTest::newRow("metafile") << QList<int>{3} << 3;
        QTest::newRow("dib and metafile") << QList<int>{8, 3} << 3;
        QTest::newRow("palette") << QList<int>{9} << 9;
        QTest::newRow("all") << QList<int>{9, 8, 3, 2} << 2;
    }
    void pictureFormatsAreTestedInOrder()
    {
        QFETCH(QList<int>, offered);
        QFETCH(int, first);
        FakeClipboard clipboard;
        for (int f : offered)
            clipboard.offered.insert(f, QImage(1, 1, QImage::Format_RGB32));
        QCOMPARE(ClipboardPictureFormat(clipboard), first);
        // Having a picture must agree with the chosen format being non-zero, so the two calls
        // cannot disagree.
        QCOMPARE(ClipboardHasPicture(clipboard), first != 0);
    }

    void systemClipboardRoundTripsABitmap()
    {
        SystemClipboard clipboard;
        // Cleared first so that content left on the desktop clipboard cannot make the first check
        // fail.
        clipboard.Clear();
        QVERIFY(!ClipboardHasPicture(clipboard));
        const QImage picture = fixtures::quadrants(16, 12);
        clipboard.SetData(picture, clipformat::kBitmap);
        QVERIFY(clipboard.GetFormat(clipformat::kBitmap));
        const QImage back = clipboard.GetData(clipformat::kBitmap);
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.pixel(0, 0), picture.pixel(0, 0));
        // (15,11) is the last pixel of the 16x12 picture, so both the first and the last pixel are
        // compared along with the size.
        QCOMPARE(back.pixel(15, 11), picture.pixel(15, 11));
        clipboard.Clear();
        QVERIFY(!clipboard.GetFormat(clipformat::kBitmap));
    }

    void systemClipboardMapsMimeTypes_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<int>("format");
        QTest::newRow("bmp") << "image/bmp" << 8;
        QTest::newRow("x-bmp") << "image/x-bmp" << 8;
        QTest::newRow("x-wmf") << "image/x-wmf" << 3;
        QTest::newRow("emf") << "image/emf" << 3;
    }
    void systemClipboardMapsMimeTypes()
    {
        QFETCH(QString, mime);
        QFETCH(int, format);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        fixtures::quadrants(8, 6).save(&buffer, "BMP");
        // Created with new because QClipboard::setMimeData takes ownership of the data.
        auto* data = new QMimeData;
        data->setData(mime, bmp);
        QGuiApplication::clipboard()->setMimeData(data);
        SystemClipboard clipboard;
        QCOMPARE(ClipboardPictureFormat(clipboard), format);
        QVERIFY(!clipboard.GetFormat(clipformat::kPalette));
        // Only rows expecting the DIB format read the image back, and its size must match the 8x6
        // BMP that was saved.
        if (format == clipformat::kDib)
            QCOMPARE(clipboard.GetData(format).size(), QSize(8, 6));
    }
};

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
