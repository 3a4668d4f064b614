// What one drawing record of a metafile may cost: the canvas's strokes are recorded by a paint
// engine that keeps them, and the outline each stroke gives the rasteriser is measured.
#include "metafile/GdiCanvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QtTest>

using namespace metafile;

namespace {

struct Stroke {
    QPainterPath path;
    QPen pen;
    bool antialiased;
};

// Keeps the paths drawn with a pen instead of rasterising them.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
        if (state.state() & QPaintEngine::DirtyHints)
            antialiased = state.renderHints().testFlag(QPainter::Antialiasing);
    }
    void drawPath(const QPainterPath& path) override
    {
        if (pen.style() != Qt::NoPen)
            strokes.push_back({path, pen, antialiased});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    QPen pen;
    bool antialiased = false;
    std::vector<Stroke> strokes;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
};

// The length of the edges of the outline the rasteriser fills for a stroke: what the time of
// antialiased filling grows with.
double outlineLength(const Stroke& s)
{
    QPainterPathStroker stroker(s.pen);
    double length = 0;
    for (const QPolygonF& poly : stroker.createStroke(s.path).toSubpathPolygons())
        for (int i = 1; i < poly.size(); ++i)
            length += QLineF(poly[i - 1], poly[i]).length();
    return length;
}

}  // namespace

class TestMetafileCanvas : public QObject {
    Q_OBJECT
private slots:
    void oneRecordGivesTheRasteriserBoundedWork_data();
    void oneRecordGivesTheRasteriserBoundedWork();
};

void TestMetafileCanvas::oneRecordGivesTheRasteriserBoundedWork_data()
{
    QTest::addColumn<uint32_t>("penStyle");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("shape");  // 0 arc, 1 ellipse
    QTest::addColumn<bool>("dashesKept");
    // A flat arc and an ellipse on a 2093 x 300 picture, as a 772-byte hostile EMF has them.
    QTest::newRow("dashed arc, pen far wider than the picture") << 1u << 1177288701.0 << 0 << false;
    QTest::newRow("solid ellipse, pen far wider than the picture") << 0u << 1177288701.0 << 1 << false;
    QTest::newRow("dashed arc, ordinary pen") << 1u << 0.0 << 0 << true;
    QTest::newRow("wide geometric dashed arc") << (0x00010000u | 1u) << 40.0 << 0 << true;
}

void TestMetafileCanvas::oneRecordGivesTheRasteriserBoundedWork()
{
    QFETCH(uint32_t, penStyle);
    QFETCH(double, penWidth);
    QFETCH(int, shape);
    QFETCH(bool, dashesKept);
    RecordingDevice device(QSize(2093, 300));
    {
        QPainter painter(&device);
        CpuDeadline deadline(RenderLimits().maxCpuMilliseconds);
        GdiCanvas canvas(painter, QSize(2093, 300), RenderLimits(), deadline);
        canvas.dc().pen.style = penStyle;
        canvas.dc().pen.width = penWidth;
        canvas.dc().brush.style = 1;  // hollow
        if (shape == 0)
            canvas.arc(QRectF(QPointF(2600, 2), QPointF(40, 12)), QPointF(3, 40), QPointF(12, 4),
                       GdiCanvas::ArcKind::Arc);
        else
            canvas.ellipse(QRectF(QPointF(1600, 1200), QPointF(2400, 2000)).translated(-1000, -1400));
    }
    const std::vector<Stroke>& strokes = device.engine.strokes;
    QCOMPARE(strokes.size(), size_t(1));
    const Stroke& s = strokes.front();
    // Antialiased filling of a million pixels of crossing edges takes seconds.
    if (s.antialiased)
        QVERIFY2(outlineLength(s) < 200000, qPrintable(QString::number(outlineLength(s))));
    if (dashesKept) {
        QVERIFY(s.antialiased);
        QCOMPARE(s.pen.style(), Qt::CustomDashLine);
    }
}

QTEST_MAIN(TestMetafileCanvas)
#include "tst_metafile_canvas.moc"
