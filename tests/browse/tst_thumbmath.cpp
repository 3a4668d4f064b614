// The figures of the grid: progress, drawn rectangles, captions, layout; and the drawing itself.
#include "browse/ThumbMath.h"
#include "browse/ThumbRenderer.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs each private slot as a test function, feeding it every row that the slot of the
// same name with a `_data` suffix adds.
class TstThumbMath : public QObject {
    Q_OBJECT
private slots:
    // Each row is a zero-based index, a count, and the percentage expected once that index is
    // done. The arithmetic is (index + 1) × 100 / count, with halves rounded to even: 1 of 8 is
    // 12.5, giving 12, and 3 of 8 is 37.5, giving 38. A third, 33.3, gives 33.
    void percent_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("percent");
        QTest::newRow("1 of 1") << 0 << 1 << 100;
        QTest::newRow("1st of 8, 12.5 to even") << 0 << 8 << 12;
        QTest::newRow("3rd of 8, 37.5 to even") << 2 << 8 << 38;
        QTest::newRow("1st of 3") << 0 << 3 << 33;
        QTest::newRow("2nd of 3") << 1 << 3 << 67;
    }
    void percent()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, percent);
        QCOMPARE(thumbmath::progressPercent(index, count), percent);
    }

    // The thumbnail is 140 x 105 with a 138 x 103 area inside. For 1000 x 500, scaling to width
    // 138 gives height 69, and (105 − 69) / 2 = 18. For 100 x 80, there is no enlargement, and it
    // is centred at (20, 12.5 → 12). For 1000 x 900, width 138 gives height 124, so y = (105 −
    // 124) / 2 = −9.5 → −10, past the top and bottom.
    void drawn_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("fits, not enlarged") << QSize(100, 80) << QRect(20, 12, 100, 80);
        QTest::newRow("wide") << QSize(1000, 500) << QRect(1, 18, 138, 69);
        QTest::newRow("nearly square overflows") << QSize(1000, 900) << QRect(1, -10, 138, 124);
        QTest::newRow("tall, 51.5 to 52") << QSize(500, 1000) << QRect(44, 1, 52, 103);
        QTest::newRow("exactly 138 x 103") << QSize(138, 103) << QRect(1, 1, 138, 103);
    }
    void drawn()
    {
        QFETCH(QSize, source);
        QFETCH(QRect, rect);
        QCOMPARE(thumbmath::drawnRect(source), rect);
    }

    // Every pixel is checked, so a one-pixel spill of red or an unpainted background pixel inside
    // the rectangle fails.
    void drawThumbnailFillsExactlyTheRectangle()
    {
        // A red 1000 x 500 picture: red inside (1, 18, 138, 69), background everywhere else.
        QImage source(1000, 500, QImage::Format_RGB32);
        source.fill(Qt::red);
        QImage dest(140, 105, QImage::Format_RGB32);
        DrawThumbnail(source, dest, Qt::gray);
        const QRect r(1, 18, 138, 69);
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x)
                QCOMPARE(QColor(dest.pixel(x, y)), r.contains(x, y) ? QColor(Qt::red) : QColor(Qt::gray));
    }

    void reducedDecodeDrawsTheSameRectangle()
    {
        // A JPEG decoded at 1/8 still lands in the rectangle of its natural size, with the
        // same colours as the whole decode within JPEG's tolerance.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.jpg"));
        QVERIFY(fixtures::save(fixtures::quadrants(1600, 1200), path, "jpeg"));
        auto thumb = renderThumbnail(path, Qt::gray);
        QVERIFY(thumb);
        QCOMPARE(thumb->natural, QSize(1600, 1200));
        QCOMPARE(thumb->image.size(), QSize(140, 105));
        QImage whole(140, 105, QImage::Format_RGB32);
        DrawThumbnail(fixtures::quadrants(1600, 1200), whole, Qt::gray);
        const QRect r = thumbmath::drawnRect(QSize(1600, 1200));
        QCOMPARE(r, QRect(1, 1, 138, 103));  // 1200 x 138 / 1600 is just under 103.5 in double
        // Rows outside the rectangle keep the background; the middle of each quadrant matches.
        QCOMPARE(QColor(thumb->image.pixel(70, 0)), QColor(Qt::gray));
        // The four points sit near the middle of each quadrant of the 138 x 103 rectangle. There,
        // colours are flat, and the reduced JPEG decode may differ from the full drawing only by a
        // small per-channel tolerance.
        for (const QPoint p : {QPoint(30, 25), QPoint(110, 25), QPoint(30, 80), QPoint(110, 80)}) {
            const QColor a(thumb->image.pixel(p)), b(whole.pixel(p));
            QVERIFY2(qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12,
                     qPrintable(QStringLiteral("%1 vs %2").arg(a.name(), b.name())));
        }
    }

    // The EXIF orientation values 6 and 8 store the picture turned a quarter, so the expected
    // upright size swaps to 1200 x 1600. Orientation 1 keeps the stored 1600 x 1200.
    void reducedDecodeKeepsTheUprightSize_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("as stored") << 1 << QSize(1600, 1200);
        QTest::newRow("turned 90") << 6 << QSize(1200, 1600);
        QTest::newRow("turned 270") << 8 << QSize(1200, 1600);
    }
    // The turned file is the plain JPEG's bytes rewritten with an orientation tag, so only the tag
    // differs between rows.
    void reducedDecodeKeepsTheUprightSize()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, natural);
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
        QVERIFY(fixtures::save(fixtures::quadrants(1600, 1200), plain, "jpeg"));
        QFile in(plain);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString path = dir.filePath(QStringLiteral("turned.jpg"));
        QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(in.readAll(), orientation)));
        auto thumb = renderThumbnail(path, Qt::gray);
        QVERIFY(thumb);
        QCOMPARE(thumb->natural, natural);
        // The full decode must report the same upright size as the thumbnail, or the two drawings
        // would use different rectangles.
        auto whole = LoadPicture(path);
        QVERIFY(whole);
        QCOMPARE(whole->size(), natural);
        // The drawn part matches the whole picture's drawing in each quadrant's middle.
        QImage expected(140, 105, QImage::Format_RGB32);
        DrawThumbnail(*whole, expected, Qt::gray);
        const QRect r = thumbmath::drawnRect(natural);
        // These points lie a quarter of the rectangle's size in from its top-left and bottom-right
        // corners, inside two opposite quadrants whatever the orientation.
        for (const QPoint p : {QPoint(r.left() + r.width() / 4, r.top() + r.height() / 4),
                               QPoint(r.right() - r.width() / 4, r.bottom() - r.height() / 4)}) {
            const QColor a(thumb->image.pixel(p)), b(expected.pixel(p));
            QVERIFY2(qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12,
                     qPrintable(QStringLiteral("%1 vs %2").arg(a.name(), b.name())));
        }
    }

    // A text file named as a JPEG and a path that does not exist must both come back as failures,
    // not as empty thumbnails.
    void unreadableFilesFail()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("notes.jpg"));
        QVERIFY(fixtures::writeFile(text, "not a picture"));
        QVERIFY(!renderThumbnail(text, Qt::gray));
        QVERIFY(!renderThumbnail(dir.filePath(QStringLiteral("missing.jpg")), Qt::gray));
    }

    void captions()
    {
        const QFont font;
        const QFontMetrics m(font);
        QCOMPARE(thumbmath::shortenCaption(QStringLiteral("a.jpg"), m), QStringLiteral("a.jpg"));
        const QString longName = QStringLiteral("una fotografia con un nombre muy largo de verdad.jpg");
        const QString cut = thumbmath::shortenCaption(longName, m);
        QVERIFY(cut.endsWith(QStringLiteral("...")));
        QVERIFY(longName.startsWith(cut.chopped(3)));
        QVERIFY(m.horizontalAdvance(cut) <= 96);
        // One more character would not have fitted.
        const int avail = 96 - m.horizontalAdvance(QStringLiteral("..."));
        QVERIFY(m.horizontalAdvance(longName.left(cut.size() - 3 + 1)) > avail);
    }

    // The usable area is 605 x 421, the 609 x 425 frame less its 2-pixel border on each side.
    // Cells are 111 x 117, and the panel is 5 × 111 = 555 wide. Twenty cells make 4 rows, 468
    // high, which exceeds 421 by 47, so the scroll is enabled. Fifteen cells make 351, which fits.
    void grid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<int>("scrollMax");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("6 cells") << 6 << QSize(555, 234) << 0 << false;
        QTest::newRow("5 cells") << 5 << QSize(555, 117) << 0 << false;
        QTest::newRow("15 cells") << 15 << QSize(555, 351) << 0 << false;
        QTest::newRow("20 cells") << 20 << QSize(555, 468) << 468 - 421 << true;
    }
    void grid()
    {
        QFETCH(int, count);
        QFETCH(QSize, panel);
        QFETCH(int, scrollMax);
        QFETCH(bool, enabled);
        // picFrame 609 x 425 with a 2-pixel border, scroll bar 14 wide.
        const auto g = thumbmath::layoutGrid(count, QSize(605, 421), 14);
        QCOMPARE(g.columns, 5);
        QCOMPARE(g.panel, panel);
        QCOMPARE(g.scrollMax, scrollMax);
        QCOMPARE(g.scrollEnabled, enabled);
    }

    // The cell at index i sits at column i % 5 and row i / 5: index 13 is column 3, row 2, giving
    // (3 × 111, 2 × 117) = (333, 234).
    void places()
    {
        QCOMPARE(thumbmath::cellPlace(0, 5), QPoint(0, 0));
        QCOMPARE(thumbmath::cellPlace(4, 5), QPoint(444, 0));
        QCOMPARE(thumbmath::cellPlace(5, 5), QPoint(0, 117));
        QCOMPARE(thumbmath::cellPlace(13, 5), QPoint(333, 234));
    }

    // The default locale is process-wide, so it is reset to C at the end to keep later tests
    // independent of the separators chosen here.
    void thousands()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(thumbmath::groupThousands(0), QStringLiteral("0"));
        QCOMPARE(thumbmath::groupThousands(1234567), QStringLiteral("1,234,567"));
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(thumbmath::groupThousands(1234), QStringLiteral("1.234"));
        QLocale::setDefault(QLocale::c());
    }
};

// The captions test measures text with QFontMetrics, which needs the GUI application object that
// this macro creates.
QTEST_MAIN(TstThumbMath)
#include "tst_thumbmath.moc"
