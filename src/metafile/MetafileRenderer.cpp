#include "metafile/MetafileRenderer.h"

#include "metafile/EmbeddedEmf.h"
#include "metafile/EmfPlayer.h"
#include "metafile/EmfPlusPlayer.h"
#include "metafile/EmfRecordStream.h"
#include "metafile/GdiCanvas.h"
#include "metafile/MetafileHeader.h"
#include "metafile/NaturalSize.h"
#include "metafile/PaintThread.h"
#include "metafile/WmfPlayer.h"
#include "metafile/WmfRecordStream.h"

#include <QPainter>
#include <new>
#include <uemf.h>

namespace metafile {

namespace {
ByteView viewOf(const QByteArray& data)
{
    return ByteView(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
}

bool playEmf(GdiCanvas& canvas, const MetafileHeader& header, QSize picture, ByteView file)
{
    const QPointF pxPerMm = header.devicePixelsPerMm();
    canvas.setDevicePixelsPerMm(pxPerMm);
    // The frame (0.01 mm, inclusive) in device pixels is stretched onto the whole picture, so
    // the rounding of the natural size spreads over the picture as LibreOffice spreads it.
    const double left = std::min(header.frame.left(), header.frame.right()) * 0.01 * pxPerMm.x();
    const double top = std::min(header.frame.top(), header.frame.bottom()) * 0.01 * pxPerMm.y();
    const double frameW = (std::abs(double(header.frame.right()) - header.frame.left()) + 1) * 0.01 * pxPerMm.x();
    const double frameH = (std::abs(double(header.frame.bottom()) - header.frame.top()) + 1) * 0.01 * pxPerMm.y();
    const double sx = picture.width() / frameW, sy = picture.height() / frameH;
    canvas.setDeviceToPicture(QTransform::fromTranslate(-left, -top) * QTransform::fromScale(sx, sy));

    EmfPlusPlayer plus(canvas);
    int gdiDrawing = 0;
    EmfRecordStream scan(file);
    EmfRecordStream::Record rec;
    while (scan.next(rec)) {
        if (rec.type == U_EMR_COMMENT && EmfPlusPlayer::isEmfPlus(rec.bytes))
            plus.prescanComment(rec.bytes);
        else if (EmfPlayer::isDrawingRecord(rec.type))
            ++gdiDrawing;
    }
    if (scan.truncated())
        return false;
    plus.decide(gdiDrawing);
    EmfPlayer player(canvas, &plus);
    return player.play(file) > 0;
}

bool playWmf(GdiCanvas& canvas, const MetafileHeader& header, QRectF window, ByteView file)
{
    WmfRecordStream scan(file, header.firstRecord);
    WmfRecordStream::Record rec;
    int records = 0;
    while (scan.next(rec))
        ++records;
    if (scan.truncated() || records == 0)
        return false;
    canvas.setWmfWindowMapping(true);
    canvas.dc().windowOrg = window.topLeft();
    canvas.dc().windowExt = QPointF(window.width(), window.height());
    // Writers do not always count their objects right; slots are taken lowest first anyway.
    WmfPlayer player(canvas, std::max<uint32_t>(header.wmfObjects, 4096));
    return player.play(file, header.firstRecord) > 0;
}
}  // namespace

Rendered MetafileRenderer::render(const QByteArray& data, const RenderLimits& limits)
{
    CpuDeadline deadline(limits.maxCpuMilliseconds);
    return render(data, limits, deadline);
}

Rendered MetafileRenderer::render(const QByteArray& data, const RenderLimits& limits, PlayDeadline& deadline)
{
    // Played where Qt keeps its fills, so the deadline's clock sees all of its work.
    Rendered out;
    runOnPaintThread([&] { out = renderHere(data, limits, deadline); });
    return out;
}

Rendered MetafileRenderer::renderHere(const QByteArray& data, const RenderLimits& limits, PlayDeadline& deadline)
{
    Rendered out;
    try {
        const ByteView file = viewOf(data);
        const MetafileHeader header = MetafileHeader::read(file);
        if (header.kind == Kind::None)
            return out;
        const NaturalSize::Result size = NaturalSize::of(header, file);
        const QSize px = size.pixels;
        if (px.isEmpty() || px.width() > limits.maxImageSide || px.height() > limits.maxImageSide
            || int64_t(px.width()) * px.height() > limits.maxImagePixels)
            return out;
        QImage image(px, QImage::Format_RGB32);
        if (image.isNull())
            return out;
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        // Each attempt gets a fresh canvas, so a failed one leaves nothing behind.
        const auto attempt = [&](const auto& play) {
            image.fill(Qt::white);
            QPainter painter(&image);
            GdiCanvas canvas(painter, px, limits, deadline);
            return play(canvas);
        };
        bool ok = false;
        if (header.kind == Kind::Emf) {
            ok = attempt([&](GdiCanvas& c) { return playEmf(c, header, px, file); });
        } else {
            // An EMF carried inside the WMF is the finer picture: play it at the WMF's size.
            const QByteArray inner = EmbeddedEmf::extract(file, header.firstRecord);
            const MetafileHeader innerHeader = MetafileHeader::read(viewOf(inner));
            if (innerHeader.kind == Kind::Emf)
                ok = attempt([&](GdiCanvas& c) { return playEmf(c, innerHeader, px, viewOf(inner)); });
            if (!ok)
                ok = attempt([&](GdiCanvas& c) { return playWmf(c, header, size.wmfWindow, file); });
        }
        if (!ok)
            return out;
        out.image = image;
        out.ok = true;
    } catch (...) {
        // Out of memory on a hostile file: the picture is simply not usable.
        out = Rendered();
    }
    return out;
}

}  // namespace metafile
