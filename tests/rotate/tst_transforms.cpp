// The turn and the mirror as pure pixel mappings, checked on small pictures of odd and even size.
#include "platform/PixelAccess.h"
#include "rotate/Mirror.h"
#include "rotate/Rotation.h"

#include <QtTest>
#include <cmath>

using namespace pixelops;

namespace {

// Every pixel a different colour, none of them white.
QImage numbered(int w, int h)
{
    // Each channel is taken modulo 250, so no pixel can equal kWhite or pure red; this lets the
    // tests tell copied pixels from untouched background.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 250, y * 11 % 250, (x + y * w) % 250));
    return image;
}

const QRgb kWhite = qRgb(255, 255, 255);

// The turn written out pixel by pixel, the slow way, to compare the fast one against.
QImage referenceTurn(const QImage& src, int degrees)
{
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // Half sizes round down, so X runs over 2*hw+1 values. A width of 4 gives X from -2 to 2,
    // which reads source column 4, one past the picture; even heights behave the same way.
    const int hw = src.width() / 2, hh = src.height() / 2;
    const double r = double(degrees) / 180 * 3.14159265358979;
    const double s = std::sin(r), c = std::cos(r);
    for (int X = -hw; X <= hw; ++X)
        for (int Y = -hh; Y <= hh; ++Y) {
            const VbColor colour = GetPixel(src, hw + X, hh + Y);
            // This is a forward mapping: each source pixel goes to one rounded output pixel, and
            // outputs that nothing lands on keep the white fill. At 90 degrees on a 3x3 picture
            // (hw=1), the corner X=-1, Y=-1 gives fx=2, fy=0.
            const double fx = double(X) * c - double(Y) * s + hw;
            const double fy = double(X) * s + double(Y) * c + hh;
            // std::nearbyint rounds in the current mode, which by default sends ties to even, the
            // rule roundsHalvesToEven checks. Targets outside the frame still reach SetPixel.
            SetPixel(out, int(std::nearbyint(fx)), int(std::nearbyint(fy)), colour);
        }
    return out;
}

}  // namespace

class TransformTest : public QObject {
    Q_OBJECT
private slots:
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Ties go to the even neighbour on both sides of zero and at large values (5999.5 goes up,
        // 4000.5 goes down). Anything off the half, even by 0.01, goes to the nearest integer.
        const QList<QPair<double, int>> cases = {{0.5, 0},   {1.5, 2},   {2.5, 2},       {3.5, 4},      {-0.5, 0},
                                                 {-1.5, -2}, {-2.5, -2}, {2.49, 2},      {2.51, 3},     {-2.51, -3},
                                                 {1e-16, 0}, {-7.0, -7}, {5999.5, 6000}, {4000.5, 4000}};
        for (const auto& [v, e] : cases)
            QTest::addRow("%g", v) << v << e;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(roundEven(value), expected);
    }

    void angleFromSpinner()
    {
        // The false direction gives 360 minus the value, so 32767 becomes -32407, an angle below
        // -360 that matchesThePixelByPixelTurn also uses.
        QCOMPARE(turnDegrees(true, 45), 45);
        QCOMPARE(turnDegrees(false, 0), 360);
        QCOMPARE(turnDegrees(false, 90), 270);
        QCOMPARE(turnDegrees(false, 32767), -32407);
    }

    void wholeTurnsReproduceTheSource_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("degrees");
        for (const QSize size : {QSize(1, 1), QSize(3, 3), QSize(4, 4), QSize(5, 3), QSize(6, 9), QSize(8, 2)})
            for (const int degrees : {0, 360})
                QTest::addRow("%dx%d at %d", size.width(), size.height(), degrees) << size << degrees;
    }
    void wholeTurnsReproduceTheSource()
    {
        QFETCH(QSize, size);
        QFETCH(int, degrees);
        const QImage src = numbered(size.width(), size.height());
        // The sine of 360 degrees is not exactly zero, so this checks that rounding still returns
        // every pixel to its place.
        QCOMPARE(rotated(src, degrees), src);
    }

    // Odd squares turn exactly: 90 to (W-1-y, x), 180 to (W-1-x, W-1-y), 270 to (y, W-1-x).
    void quarterTurnsOfAnOddSquare_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("degrees");
        for (const int side : {3, 5, 9})
            for (const int degrees : {90, 180, 270})
                QTest::addRow("%d at %d", side, degrees) << side << degrees;
    }
    void quarterTurnsOfAnOddSquare()
    {
        QFETCH(int, side);
        QFETCH(int, degrees);
        const QImage src = numbered(side, side);
        const QImage out = rotated(src, degrees);
        const int last = side - 1;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QPoint to = degrees == 90 ? QPoint(last - y, x)
                    : degrees == 180            ? QPoint(last - x, last - y)
                                                : QPoint(y, last - x);
                QCOMPARE(out.pixel(to), src.pixel(x, y));
            }
    }

    void quarterTurnOf3x3MovesTheCornerAndKeepsTheCentre()
    {
        const QImage src = numbered(3, 3);
        const QImage out = rotated(src, 90);
        // With hw=hh=1, the corner at X=-1, Y=-1 lands on (2, 0), and X=Y=0 maps onto itself.
        QCOMPARE(out.pixel(2, 0), src.pixel(0, 0));
        QCOMPARE(out.pixel(1, 1), src.pixel(1, 1));
    }

    // 4 x 4: the top row leaves the frame, rows 3, 2, 1 become columns 1, 2, 3, column 0 stays white.
    void quarterTurnOf4x4LosesTheTopRow()
    {
        const QImage src = numbered(4, 4);
        const QImage out = rotated(src, 90);
        // hw=2, so 90 degrees sends (x, y) to (4-y, x). Row 0 would land in column 4, outside the
        // frame, and column 0 could only be reached from row 4, which lies past the picture.
        for (int y = 0; y < 4; ++y)
            QCOMPARE(out.pixel(0, y), kWhite);
        for (int row = 1; row <= 3; ++row)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(out.pixel(4 - row, x), src.pixel(x, row));
    }

    // 5 x 3: columns 1..3 become rows 0..2 in columns 1..3; columns 0 and 4 of the result stay white.
    void quarterTurnOf5x3IsCroppedToTheFrame()
    {
        const QImage src = numbered(5, 3);
        const QImage out = rotated(src, 90);
        QCOMPARE(out.size(), QSize(5, 3));
        // hw=2 and hh=1 send (x, y) to (3-y, x-1). Source columns 0 and 4 land on rows -1 and 3,
        // outside the frame, and nothing reaches result columns 0 or 4.
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(out.pixel(0, y), kWhite);
            QCOMPARE(out.pixel(4, y), kWhite);
        }
        for (int x = 1; x <= 3; ++x)
            for (int y = 0; y < 3; ++y)
                QCOMPARE(out.pixel(3 - y, x - 1), src.pixel(x, y));
    }

    void fortyFiveDegreesLeavesHolesAndCorners()
    {
        const int side = 41;
        QImage src(side, side, QImage::Format_RGB32);
        src.fill(Qt::black);
        const QImage out = rotated(src, 45);
        QCOMPARE(out.pixel(0, 0), kWhite);
        QCOMPARE(out.pixel(side - 1, side - 1), kWhite);
        int holes = 0;
        const int centre = side / 2;
        // Holes are counted only well inside the turned square, so any white pixel found there is
        // a target that no source pixel rounded onto.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(x - centre, y - centre) < centre - 2 && out.pixel(x, y) == kWhite)
                    ++holes;
        QVERIFY(holes > 0);
        QCOMPARE(out.pixel(centre, centre), qRgb(0, 0, 0));
    }

    // Any angle, including collisions (the later pixel in loop order wins) and huge or negative angles.
    void matchesThePixelByPixelTurn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("degrees");
        for (const QSize size : {QSize(7, 5), QSize(8, 6), QSize(31, 17), QSize(2, 9)})
            for (const int degrees : {1, 30, 45, 123, 200, 359, -32407, 32767})
                QTest::addRow("%dx%d at %d", size.width(), size.height(), degrees) << size << degrees;
    }
    void matchesThePixelByPixelTurn()
    {
        QFETCH(QSize, size);
        QFETCH(int, degrees);
        const QImage src = numbered(size.width(), size.height());
        // The images must match exactly, so the rounding, the white fill and the winner of each
        // collision must all agree with referenceTurn.
        QCOMPARE(rotated(src, degrees), referenceTurn(src, degrees));
    }

    void columnsMayBeRunOneAtATime()
    {
        const QImage src = numbered(9, 6);
        QImage out(src.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        const Rotation rotation(src.size(), 30);
        // The count is 2*(width/2)+1, the X range of referenceTurn: 9 for width 9, and also 9 for
        // width 8.
        QCOMPARE(rotation.columnCount(), 9);
        for (int i = 0; i < rotation.columnCount(); ++i)
            rotation.column(src, out, i);
        // Running the columns one after another over a white result gives the same picture as
        // rotated.
        QCOMPARE(out, rotated(src, 30));
        // An even width visits one column past the picture, which reads nothing.
        QCOMPARE(Rotation(QSize(8, 8), 0).columnCount(), 9);
    }

    void mirrorsEveryPixel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("horizontal");
        for (const QSize size : {QSize(1, 1), QSize(4, 3), QSize(5, 6)})
            for (const bool horizontal : {true, false})
                QTest::addRow("%dx%d %s", size.width(), size.height(), horizontal ? "h" : "v") << size << horizontal;
    }
    void mirrorsEveryPixel()
    {
        QFETCH(QSize, size);
        QFETCH(bool, horizontal);
        const QImage src = numbered(size.width(), size.height());
        // Over a result that still holds something else: every pixel is covered.
        QImage out(src.size(), QImage::Format_RGB32);
        // numbered never produces red, so any pixel that Mirror skipped would fail the comparison.
        out.fill(Qt::red);
        Mirror(src.size(), horizontal ? MirrorAxis::Horizontal : MirrorAxis::Vertical).run(src, out);
        // MirrorAxis::Horizontal is checked against QImage's left-right flip, and Vertical against
        // its top-bottom flip.
        QCOMPARE(out, src.mirrored(horizontal, !horizontal));
    }
};

QTEST_GUILESS_MAIN(TransformTest)
#include "tst_transforms.moc"
