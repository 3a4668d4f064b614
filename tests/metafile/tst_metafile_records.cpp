// The metafile player on small hand-built files, one behaviour each: mapping modes, saved
// states, clipping, bitmaps, EMF+ beside GDI, hostile values, and the clipboard's metafile.
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRenderer.h"
#include "metafile/PlayDeadline.h"
#include "platform/Clipboard.h"
#include "tst_metafile_writer.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace metafiletest;

namespace {

enum : uint32_t {
    SetWindowExt = 9,
    SetWindowOrg = 10,
    SetViewportExt = 11,
    SetViewportOrg = 12,
    SetMapMode = 17,
    IntersectClip = 30,
    ExcludeClip = 29,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    SelectObject = 37,
    CreateBrush = 39,
    Rectangle = 43,
    Polygon = 3,
    Comment = 70,
    StretchDiBits = 81,
    ExtTextOutW = 84,
};
constexpr uint32_t kNullPen = 0x80000008u;
const QRect kFrame(QPoint(0, 0), QPoint(2645, 2645));  // 100 x 100 pixels at 96 dpi

// A 100 x 100 picture whose reference device has 96 dpi, so device units are picture pixels.
EmfWriter page()
{
    EmfWriter emf(kFrame, QSize(480, 480), QSize(127, 127));
    emf.record(SelectObject, {kNullPen});
    return emf;
}

EmfWriter& brush(EmfWriter& emf, uint32_t index, uint32_t color)
{
    return emf.record(CreateBrush, {index, 0, color, 0}).record(SelectObject, {index});
}

EmfWriter& rect(EmfWriter& emf, int l, int t, int r, int b)
{
    return emf.record(Rectangle, {uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)});
}

uint32_t floatBits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

bool near(QRgb p, QColor c, int tolerance = 24)
{
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance
        && std::abs(qBlue(p) - c.blue()) <= tolerance;
}

QImage render(const QByteArray& file)
{
    const metafile::Rendered r = metafile::render(file);
    return r.ok ? r.image : QImage();
}

// An EMF comment holding EMF+ records.
QByteArray emfPlus(const QList<QByteArray>& records)
{
    QByteArray data;
    put32(data, 0x2B464D45u);  // "EMF+"
    for (const QByteArray& r : records)
        data += r;
    QByteArray params;
    put32(params, uint32_t(data.size()));
    return params + data;
}

QByteArray plusRecord(uint16_t type, uint16_t flags, const QByteArray& payload)
{
    QByteArray r;
    put16(r, type);
    put16(r, flags);
    put32(r, uint32_t(12 + payload.size()));
    put32(r, uint32_t(payload.size()));
    return r + payload;
}

QByteArray plusHeader()
{
    QByteArray p;
    put32(p, 0xDBC01002u);
    put32(p, 1);  // dual: GDI records follow as the fallback
    put32(p, 96);
    put32(p, 96);
    return plusRecord(0x4001, 1, p);
}

QByteArray plusFillRect(uint32_t argb, QRectF r)
{
    QByteArray p;
    put32(p, argb);
    put32(p, 1);
    for (double v : {r.x(), r.y(), r.width(), r.height()})
        putF(p, float(v));
    return plusRecord(0x400A, 0x8000, p);
}

// STRETCHDIBITS of a 2 x 2 bitmap onto (0,0)-(40,40).
QByteArray stretchDiBits(QByteArray info, const QByteArray& bits)
{
    // Compressed bits must give their size in the header.
    if (qFromLittleEndian<quint32>(info.constData() + 16) != 0)
        qToLittleEndian<quint32>(quint32(bits.size()), info.data() + 20);
    QByteArray p;
    for (int v : {0, 0, 40, 40})  // bounds
        put32(p, uint32_t(v));
    for (int v : {0, 0, 0, 0, 2, 2})  // xDest, yDest, xSrc, ySrc, cxSrc, cySrc
        put32(p, uint32_t(v));
    put32(p, 80);
    put32(p, uint32_t(info.size()));
    put32(p, uint32_t(80 + info.size()));
    put32(p, uint32_t(bits.size()));
    put32(p, 0);            // DIB_RGB_COLORS
    put32(p, 0x00CC0020u);  // SRCCOPY
    put32(p, 40);
    put32(p, 40);
    return p + info + bits;
}

QByteArray infoHeader(int width, int height, int bitCount, uint32_t compression, QList<QRgb> palette = {})
{
    QByteArray h;
    put32(h, 40);
    put32(h, uint32_t(width));
    put32(h, uint32_t(height));
    put16(h, 1);
    put16(h, uint16_t(bitCount));
    put32(h, compression);
    for (int i = 0; i < 3; ++i)
        put32(h, 0);
    put32(h, uint32_t(palette.size()));
    put32(h, 0);
    for (QRgb c : palette) {
        h.append(char(qBlue(c)));
        h.append(char(qGreen(c)));
        h.append(char(qRed(c)));
        h.append('\0');
    }
    return h;
}

// A `side` x `side` picture at 96 dpi, device units being picture pixels.
EmfWriter pageOf(int side)
{
    const int frame = int(std::lround(side * 2540.0 / 96)) - 1;
    EmfWriter emf(QRect(QPoint(0, 0), QPoint(frame, frame)), QSize(480, 480), QSize(127, 127));
    emf.record(SelectObject, {kNullPen});
    return emf;
}

// One EMR_POLYGON record of `points`.
EmfWriter& polygon(EmfWriter& emf, const QList<QPoint>& points)
{
    QByteArray params;
    for (int v : {0, 0, 0, 0, int(points.size())})
        put32(params, uint32_t(v));
    for (const QPoint& p : points) {
        put32(params, uint32_t(p.x()));
        put32(params, uint32_t(p.y()));
    }
    return emf.raw(Polygon, params);
}

// `count` points going from the top to the bottom of a `side` picture and back as they cross
// it: every row is crossed by every edge.
QList<QPoint> zigzag(int count, int side)
{
    QList<QPoint> points;
    for (int i = 0; i < count; ++i)
        points << QPoint(int(qint64(side) * i / count), i % 2 ? 0 : side - 1);
    return points;
}

// The same number of points around a circle filling the picture: a few crossings a row.
QList<QPoint> circle(int count, int side)
{
    QList<QPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        points << QPoint(int(side / 2 + (side / 2 - 1) * std::cos(a)), int(side / 2 + (side / 2 - 1) * std::sin(a)));
    }
    return points;
}

// A page with one ExtTextOutW record of `chars` glyphs, each with its advance.
QByteArray textDrawing(int chars)
{
    const int stringBytes = (2 * chars + 3) / 4 * 4;
    QByteArray p(68 + stringBytes + 4 * chars, '\0');
    qToLittleEndian<quint32>(1u, p.data() + 16);  // compatible graphics mode
    qToLittleEndian<quint32>(floatBits(1), p.data() + 20);
    qToLittleEndian<quint32>(floatBits(1), p.data() + 24);
    qToLittleEndian<quint32>(10u, p.data() + 28);
    qToLittleEndian<quint32>(50u, p.data() + 32);
    qToLittleEndian<quint32>(quint32(chars), p.data() + 36);
    qToLittleEndian<quint32>(76u, p.data() + 40);
    qToLittleEndian<quint32>(quint32(76 + stringBytes), p.data() + 64);
    for (int i = 0; i < chars; ++i) {
        qToLittleEndian<quint16>(quint16('x'), p.data() + 68 + 2 * i);
        qToLittleEndian<quint32>(1u, p.data() + 68 + stringBytes + 4 * i);
    }
    EmfWriter e = page();
    e.raw(ExtTextOutW, p);
    return e.finish();
}

// A deadline that expires at its `expiresAt`-th ask (never when 0), counting the asks.
struct CountingDeadline final : metafile::PlayDeadline {
    explicit CountingDeadline(int at) : expiresAt(at) {}
    bool expired() override
    {
        ++asks;
        return expiresAt > 0 && asks >= expiresAt;
    }
    int expiresAt = 0;
    int asks = 0;
};

// A drawing held in one EMF comment: `fills` EMF+ rectangle fills after the EMF+ header. The
// EMF records are the header, a SelectObject, the comment and EOF.
QByteArray oneCommentDrawing(int fills)
{
    QList<QByteArray> records{plusHeader()};
    for (int i = 0; i < fills; ++i)
        records << plusFillRect(0xFFFF0000u, QRectF(i % 90, i % 90, 10, 10));
    EmfWriter e = page();
    e.raw(Comment, emfPlus(records));
    return e.finish();
}

QByteArray smallWmf(int rectangles)
{
    WmfWriter w(QRect(0, 0, 100, 100), 96);
    for (int i = 0; i < rectangles; ++i)
        w.record(0x041B, {10 + i, 10 + i, 2 + i, 2 + i});  // Rectangle: bottom, right, top, left
    return w.finish();
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

}  // namespace

class TestMetafileRecords : public QObject {
    Q_OBJECT

private slots:
    void mappingModesPlaceTheSameRectangle_data()
    {
        // Each case draws what should land on pixels (10,10)-(40,30).
        QTest::addColumn<QByteArray>("file");
        {
            EmfWriter e = page();
            rect(brush(e, 1, rgb(255, 0, 0)), 10, 10, 40, 30);
            QTest::newRow("text") << e.finish();
        }
        {
            EmfWriter e = page();
            e.record(SetMapMode, {8}).record(SetWindowExt, {1000, 1000}).record(SetViewportExt, {100, 100});
            rect(brush(e, 1, rgb(255, 0, 0)), 100, 100, 400, 300);
            QTest::newRow("anisotropic") << e.finish();
        }
        {
            EmfWriter e = page();
            e.record(SetMapMode, {7}).record(SetWindowExt, {1000, 500}).record(SetViewportExt, {100, 100});
            rect(brush(e, 1, rgb(255, 0, 0)), 100, 100, 400, 300);
            QTest::newRow("isotropic keeps the smaller scale") << e.finish();
        }
        {
            EmfWriter e = page();
            e.record(SetMapMode, {8}).record(SetWindowOrg, {100, 100});
            e.record(SetWindowExt, {1000, 1000}).record(SetViewportExt, {100, 100});
            rect(brush(e, 1, rgb(255, 0, 0)), 200, 200, 500, 400);
            QTest::newRow("window origin") << e.finish();
        }
        {
            EmfWriter e = page();
            e.record(SetMapMode, {2});  // 0.1 mm, y up
            rect(brush(e, 1, rgb(255, 0, 0)), 27, -27, 105, uint32_t(-79));
            QTest::newRow("lometric") << e.finish();
        }
        {
            EmfWriter e = page();
            e.record(SetWorldTransform, {floatBits(2), 0, 0, floatBits(2), 0, 0});
            rect(brush(e, 1, rgb(255, 0, 0)), 5, 5, 20, 15);
            QTest::newRow("world transform") << e.finish();
        }
        {
            WmfWriter w(QRect(0, 0, 1000, 1000), 960);  // 100 x 100 pixels
            w.record(0x02FC, {0, 0x00FF, 0x0000, 0});   // red brush
            w.record(0x012D, {0});
            w.record(0x02FA, {5, 0, 0, 0, 0});  // null pen
            w.record(0x012D, {1});
            w.record(0x041B, {300, 400, 100, 100});  // rectangle: bottom, right, top, left
            QTest::newRow("placeable wmf") << w.finish();
        }
    }
    void mappingModesPlaceTheSameRectangle()
    {
        QFETCH(QByteArray, file);
        const QImage img = render(file);
        QCOMPARE(img.size(), QSize(100, 100));
        QVERIFY(near(img.pixel(25, 20), Qt::red));
        QVERIFY(near(img.pixel(12, 12), Qt::red));
        QVERIFY(near(img.pixel(38, 28), Qt::red));
        QVERIFY(near(img.pixel(5, 5), Qt::white));
        QVERIFY(near(img.pixel(45, 35), Qt::white));
    }

    void restoreDcBringsBackBrushAndClip()
    {
        EmfWriter e = page();
        brush(e, 1, rgb(255, 0, 0));
        e.record(SaveDc, {});
        brush(e, 2, rgb(0, 0, 255));
        e.record(IntersectClip, {0, 0, 5, 5});
        e.record(RestoreDc, {uint32_t(-1)});
        rect(e, 10, 10, 90, 90);
        const QImage img = render(e.finish());
        QVERIFY(near(img.pixel(50, 50), Qt::red));
    }

    void clipRectanglesIntersectAndExclude()
    {
        EmfWriter e = page();
        e.record(IntersectClip, {10, 10, 60, 60}).record(ExcludeClip, {30, 30, 40, 40});
        rect(brush(e, 1, rgb(255, 0, 0)), 0, 0, 100, 100);
        const QImage img = render(e.finish());
        QVERIFY(near(img.pixel(20, 20), Qt::red));
        QVERIFY(near(img.pixel(35, 35), Qt::white));
        QVERIFY(near(img.pixel(80, 80), Qt::white));
    }

    // The outline of a rectangle 10,10 to 90,90, with a pen of the given style and width.
    void dashedPensWiderThanAPixel_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("dashed");
        const auto wmf = [](int style, int width) {
            WmfWriter w(QRect(0, 0, 100, 100), 96);     // one unit per pixel
            w.record(0x02FA, {style, width, 0, 0, 0});  // black pen
            w.record(0x012D, {0});
            w.record(0x041B, {90, 90, 10, 10});  // bottom, right, top, left
            return w.finish();
        };
        const auto emf = [](uint32_t createRecord, std::initializer_list<uint32_t> pen) {
            EmfWriter e = page();
            e.record(createRecord, pen).record(SelectObject, {1});
            rect(e, 10, 10, 90, 90);
            return e.finish();
        };
        const auto wmfLine = [](int style, int width) {
            WmfWriter w(QRect(0, 0, 100, 100), 96);
            w.record(0x02FA, {style, width, 0, 0, 0});
            w.record(0x012D, {0});
            w.record(0x0214, {10, 10});  // MoveTo y, x
            w.record(0x0213, {10, 90});  // LineTo y, x: a straight line has a flat bounding box
            return w.finish();
        };
        QTest::newRow("wmf dash, 1 pixel") << wmf(1, 1) << true;
        QTest::newRow("wmf dashed straight line, 1 pixel") << wmfLine(1, 1) << true;
        QTest::newRow("wmf dashed straight line, 3 pixels") << wmfLine(1, 3) << false;
        QTest::newRow("wmf dot, 1 pixel") << wmf(2, 1) << true;
        QTest::newRow("wmf dash, 5 pixels") << wmf(1, 5) << false;
        QTest::newRow("wmf dot, 3 pixels") << wmf(2, 3) << false;
        QTest::newRow("wmf dash-dot, 3 pixels") << wmf(3, 3) << false;
        QTest::newRow("wmf dash-dot-dot, 3 pixels") << wmf(4, 3) << false;
        QTest::newRow("emf CreatePen dash, 5 pixels") << emf(38, {1, 1, 5, 0, 0}) << false;
        // ExtCreatePen: geometric, flat caps, dashed, solid black brush.
        QTest::newRow("emf geometric dash, 5 pixels") << emf(95, {1, 0, 0, 0, 0, 0x00010201u, 5, 0, 0, 0, 0}) << true;
    }
    void dashedPensWiderThanAPixel()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, dashed);
        const QImage img = render(file);
        QCOMPARE(img.size(), QSize(100, 100));
        int gaps = 0;
        for (int x = 15; x < 85; ++x)
            gaps += near(img.pixel(x, 10), Qt::white) ? 1 : 0;
        QVERIFY(gaps < 70);  // the outline is drawn
        QCOMPARE(gaps > 0, dashed);
    }

    void bitmapsOfEveryDepth_data()
    {
        // Each bitmap is red, green (top row) over blue, white (bottom row).
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QByteArray>("bits");
        const QList<QRgb> pal = {kRed, kGreen, kBlue, kWhite};
        QByteArray b24;  // bottom-up rows, each padded to 4 bytes
        b24.append("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
        b24.append("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
        QTest::newRow("24-bit") << infoHeader(2, 2, 24, 0) << b24;
        QByteArray top24;
        top24.append(b24.mid(8, 8)).append(b24.left(8));
        QTest::newRow("24-bit top-down") << infoHeader(2, -2, 24, 0) << top24;
        QTest::newRow("8-bit") << infoHeader(2, 2, 8, 0, pal) << QByteArray("\x02\x03\x00\x00\x00\x01\x00\x00", 8);
        QTest::newRow("4-bit") << infoHeader(2, 2, 4, 0, pal) << QByteArray("\x23\x00\x00\x00\x01\x00\x00\x00", 8);
        QByteArray b32;
        for (QRgb c : {kBlue, kWhite, kRed, kGreen}) {
            b32.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
        QTest::newRow("32-bit") << infoHeader(2, 2, 32, 0) << b32;
        QByteArray b16;  // 5-5-5
        for (uint16_t v : {uint16_t(0x001F), uint16_t(0x7FFF), uint16_t(0), uint16_t(0), uint16_t(0x7C00),
                           uint16_t(0x03E0), uint16_t(0), uint16_t(0)})
            put16(b16, v);
        b16 = b16.left(4) + QByteArray(0, '\0') + b16.mid(8, 4);
        QTest::newRow("16-bit") << infoHeader(2, 2, 16, 0) << b16;
        QByteArray rle8("\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01", 12);
        QTest::newRow("rle8") << infoHeader(2, 2, 8, 1, pal) << rle8;
        QByteArray rle4("\x02\x23\x00\x00\x02\x01\x00\x01", 8);
        QTest::newRow("rle4") << infoHeader(2, 2, 4, 2, pal) << rle4;
        QTest::newRow("1-bit") << infoHeader(2, 2, 1, 0, {kBlue, kRed})
                               << QByteArray("\x00\x00\x00\x00\x80\x00\x00\x00", 8);
    }
    void bitmapsOfEveryDepth()
    {
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, bits);
        EmfWriter e = page();
        e.raw(StretchDiBits, stretchDiBits(info, bits));
        const QImage img = render(e.finish());
        QVERIFY(!img.isNull());
        const bool mono = QByteArray(QTest::currentDataTag()) == "1-bit";
        QVERIFY(near(img.pixel(8, 8), Qt::red));
        QVERIFY(near(img.pixel(8, 32), Qt::blue));
        if (!mono) {
            QVERIFY(near(img.pixel(32, 8), Qt::green));
            QVERIFY(near(img.pixel(32, 32), Qt::white));
        }
    }

    void emfPlusIsPreferredOverItsGdiFallback()
    {
        // Half-transparent red in EMF+, opaque green in the GDI fallback: only the red is drawn.
        EmfWriter e = page();
        e.raw(Comment, emfPlus({plusHeader(), plusFillRect(0x80FF0000u, QRectF(10, 10, 30, 20))}));
        rect(brush(e, 1, rgb(0, 255, 0)), 10, 10, 40, 30);
        const QImage img = render(e.finish());
        const QRgb p = img.pixel(25, 20);
        QVERIFY2(qRed(p) > 240 && qGreen(p) > 100 && qGreen(p) < 160 && qBlue(p) > 100 && qBlue(p) < 160,
                 qPrintable(QColor(p).name()));
    }

    void gdiFallbackIsDrawnWhenEmfPlusHasRecordsWeCannotRead()
    {
        EmfWriter e = page();
        e.raw(Comment,
              emfPlus({plusHeader(), plusFillRect(0xFFFF0000u, QRectF(10, 10, 30, 20)),
                       plusRecord(0x401C, 0, QByteArray(28, '\0'))}));  // DrawString
        rect(brush(e, 1, rgb(0, 255, 0)), 10, 10, 40, 30);
        const QImage img = render(e.finish());
        QVERIFY(near(img.pixel(25, 20), Qt::green));
    }

    // The time limit is asked before every record, the EMF+ records inside one comment
    // included; once it has expired the drawing is refused and nothing asks again.
    void timeLimitIsAskedBeforeEveryRecord_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expiresAt");
        QTest::addColumn<int>("asks");
        QTest::addColumn<bool>("ok");
        // EMF records ask 4 times; the comment's 1 + 500 EMF+ records once each.
        QTest::newRow("emf+ in time") << oneCommentDrawing(500) << 0 << 4 + 501 << true;
        QTest::newRow("emf+ expiring at its first record") << oneCommentDrawing(500) << 4 << 4 << false;
        QTest::newRow("emf+ expiring inside the comment") << oneCommentDrawing(500) << 200 << 200 << false;
        QTest::newRow("emf+ expiring at the last record") << oneCommentDrawing(500) << 505 << 505 << false;
        QTest::newRow("emf expiring at eof") << page().finish() << 3 << 3 << false;
        QTest::newRow("wmf in time") << smallWmf(3) << 0 << 4 << true;
        QTest::newRow("wmf expiring") << smallWmf(3) << 2 << 2 << false;
        // A run of glyphs asks as it goes: 4 records and each of 2000 glyphs.
        QTest::newRow("text in time") << textDrawing(2000) << 0 << 4 + 2000 << true;
        QTest::newRow("text expiring inside its run") << textDrawing(2000) << 100 << 100 << false;
    }
    void timeLimitIsAskedBeforeEveryRecord()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expiresAt);
        QFETCH(int, asks);
        QFETCH(bool, ok);
        CountingDeadline deadline(expiresAt);
        const metafile::Rendered r = metafile::MetafileRenderer::render(file, metafile::RenderLimits(), deadline);
        QCOMPARE(r.ok, ok);
        QCOMPARE(deadline.asks, asks);
        QCOMPARE(r.image.isNull(), !ok);
    }

    // The time limit counts the fills Qt's raster engine would hand to its own threads (a hatch
    // over many rows): the playing thread's clock sees them, so the drawing stops at its limit.
    void hatchedFillsOverThePictureStopAtTheLimit()
    {
        EmfWriter e = pageOf(1000);
        e.record(CreateBrush, {1, 2, rgb(0, 0, 255), 5}).record(SelectObject, {1});  // diagonal cross hatch
        for (int i = 0; i < 1000; ++i)
            rect(e, 0, 0, 1000, 1000);
        // The fills' own work passes the limit within the first tenth of them; on the playing
        // thread's clock alone (the fills on Qt's threads) it does not within all of them.
        struct Counting final : metafile::PlayDeadline {
            metafile::CpuDeadline cpu{100};
            int asks = 0;
            bool expired() override
            {
                ++asks;
                return cpu.expired();
            }
        } deadline;
        const metafile::Rendered r = metafile::MetafileRenderer::render(e.finish(), metafile::RenderLimits(), deadline);
        QVERIFY(!r.ok);
        QVERIFY2(deadline.asks < 500, qPrintable(QString::number(deadline.asks)));
    }

    // One record whose fill alone is past the limit is refused before it is drawn: the clock is
    // read between records only. An outline of as many points but few crossings a row is drawn.
    void oneLongRecordIsBoundedBeforeDrawing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("maxRecordWork");
        QTest::addColumn<bool>("ok");
        const auto drawing = [](const QList<QPoint>& points, int side) {
            EmfWriter e = pageOf(side);
            brush(e, 1, rgb(255, 0, 0));
            polygon(e, points);
            return e.finish();
        };
        const double lowered = 1e6;
        // 200 edges over each of 100 rows: 4e6 crossings sorted.
        QTest::newRow("zigzag past a lowered limit") << drawing(zigzag(200, 100), 100) << lowered << false;
        QTest::newRow("circle of as many points") << drawing(circle(200, 100), 100) << lowered << true;
        // 600 edges over each of 1000 rows: Qt takes seconds; the program's own limit refuses it.
        QTest::newRow("zigzag past the program's limit")
            << drawing(zigzag(600, 1000), 1000) << metafile::RenderLimits().maxRecordWork << false;
        QTest::newRow("circle within the program's limit")
            << drawing(circle(20000, 1000), 1000) << metafile::RenderLimits().maxRecordWork << true;
    }
    void oneLongRecordIsBoundedBeforeDrawing()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, maxRecordWork);
        QFETCH(bool, ok);
        metafile::RenderLimits limits;
        limits.maxRecordWork = maxRecordWork;
        CountingDeadline never(0);
        const metafile::Rendered r = metafile::MetafileRenderer::render(file, limits, never);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(QColor(r.image.pixel(r.image.width() / 2, r.image.height() / 2)), QColor(Qt::red));
    }

    // The real deadline counts this thread's processor time: work makes it expire, for good.
    void processorTimeDeadlineExpiresWithWork()
    {
        metafile::CpuDeadline far(3600 * 1000);
        for (int i = 0; i < 100; ++i)
            QVERIFY(!far.expired());
        metafile::CpuDeadline now(0);
        volatile uint64_t work = 0;
        while (!now.expired())
            for (int i = 0; i < 1000; ++i)
                work = work + uint64_t(i);
        for (int i = 0; i < 100; ++i)
            QVERIFY(now.expired());
    }

    void hostileValuesAreSteppedOver_data()
    {
        // Each file draws a red rectangle after its hostile record; the rectangle must show.
        QTest::addColumn<QByteArray>("file");
        const auto withRect = [](const std::function<void(EmfWriter&)>& hostile) {
            EmfWriter e = page();
            brush(e, 1, rgb(255, 0, 0));
            hostile(e);
            rect(e, 10, 10, 40, 30);
            return e.finish();
        };
        const uint32_t nan = floatBits(std::numeric_limits<float>::quiet_NaN());
        const uint32_t inf = floatBits(std::numeric_limits<float>::infinity());
        QTest::newRow("NaN world transform") << withRect([&](EmfWriter& e) {
            e.record(SetWorldTransform, {nan, 0, 0, nan, nan, 0});
        });
        QTest::newRow("infinite world transform") << withRect([&](EmfWriter& e) {
            e.record(SetWorldTransform, {inf, 0, 0, floatBits(1), 0, inf});
        });
        QTest::newRow("object index far out") << withRect([](EmfWriter& e) {
            e.record(CreateBrush, {0x7FFFFFFF, 0, rgb(0, 0, 255), 0}).record(SelectObject, {0x7FFFFFFF});
            e.record(SelectObject, {0x80001234u});
        });
        QTest::newRow("restore without save")
            << withRect([](EmfWriter& e) { e.record(RestoreDc, {uint32_t(-5000)}).record(RestoreDc, {7}); });
        QTest::newRow("polygon count lies") << withRect([](EmfWriter& e) {
            e.record(Polygon, {0, 0, 10, 10, 0xFFFFFFFF, 1, 2, 3, 4});
        });
        QTest::newRow("text count lies") << withRect([](EmfWriter& e) {
            QByteArray p(76 - 8, '\0');
            qToLittleEndian<quint32>(1000000000u, p.data() + 36);
            qToLittleEndian<quint32>(76u, p.data() + 40);
            e.raw(ExtTextOutW, p);
        });
        QTest::newRow("bitmap bigger than its bits") << withRect([](EmfWriter& e) {
            e.raw(StretchDiBits, stretchDiBits(infoHeader(100000, 100000, 24, 0), QByteArray(16, '\0')));
        });
        QTest::newRow("zero window extent") << withRect([](EmfWriter& e) {
            e.record(SetMapMode, {8}).record(SetWindowExt, {0, 0}).record(Rectangle, {0, 0, 100, 100});
            e.record(SetMapMode, {1});
        });
    }
    void hostileValuesAreSteppedOver()
    {
        QFETCH(QByteArray, file);
        const QImage img = render(file);
        QVERIFY(!img.isNull());
        QVERIFY(near(img.pixel(25, 20), Qt::red));
    }

    void unusableFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("frame beyond the size limit")
            << EmfWriter(QRect(QPoint(0, 0), QPoint(2000000000, 2000000000))).finish();
        QTest::newRow("empty frame")
            << EmfWriter(QRect(QPoint(0, 0), QPoint(-1, -1))).finish().replace(24, 16, QByteArray(16, '\0'));
        QByteArray oddSize = page().finish();
        qToLittleEndian<quint32>(10u, oddSize.data() + 88 + 4);  // a record size that is not a multiple of 4
        QTest::newRow("record size not a multiple of 4") << oddSize;
        QByteArray tooLong = page().finish();
        qToLittleEndian<quint32>(4096u, tooLong.data() + 88 + 4);
        QTest::newRow("record longer than the file") << tooLong;
        QByteArray placeableZeroInch = WmfWriter(QRect(0, 0, 100, 100), 96).finish();
        qToLittleEndian<quint16>(0, placeableZeroInch.data() + 14);
        QTest::newRow("placeable wmf with no units per inch") << placeableZeroInch;
        QTest::newRow("headerless wmf with nothing to size it") << WmfWriter(QRect(), 0, false).finish();
    }
    void unusableFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!metafile::render(file).ok);
    }

    void headerlessWmfSizes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        WmfWriter window(QRect(), 0, false);
        window.record(0x020B, {0, 0}).record(0x020C, {300, 400});  // window org, ext (y, x)
        QTest::newRow("window extent") << window.finish() << QSize(400, 300);
        WmfWriter wide(QRect(), 0, false);
        wide.record(0x020C, {1000, 4000});
        QTest::newRow("wide window scaled to 1024") << wide.finish() << QSize(1024, 256);
        WmfWriter viewport(QRect(), 0, false);
        viewport.record(0x020E, {50, 80});
        QTest::newRow("viewport extent") << viewport.finish() << QSize(80, 50);
        WmfWriter drawing(QRect(), 0, false);
        drawing.record(0x041B, {70, 120, 10, 20});  // rectangle (20,10)-(120,70)
        QTest::newRow("bounds of the drawing") << drawing.finish() << QSize(100, 60);
    }
    void headerlessWmfSizes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QCOMPARE(metafile::naturalSize(file), size);
        QCOMPARE(metafile::render(file).image.size(), size);
    }

    void clipboardMetafilePastesThroughThePlayer()
    {
        QFile f(qEnvironmentVariable("NIMBORA_TEST_DATA") + "/metafile/inkscape-shapes.emf");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray emf = f.readAll();
        auto* mime = new QMimeData;
        mime->setData("image/x-emf", emf);
        QGuiApplication::clipboard()->setMimeData(mime);
        SystemClipboard clipboard;
        QVERIFY(clipboard.GetFormat(clipformat::kMetafile));
        QCOMPARE(clipboard.GetData(clipformat::kMetafile).size(), metafile::naturalSize(emf));
        QGuiApplication::clipboard()->clear();
    }
};

QTEST_MAIN(TestMetafileRecords)
#include "tst_metafile_records.moc"
