/*
 * Renders EMF or WMF bytes into a white RGB32 image at the picture's natural pixel size. render
 * reads the header and checks that size against the limits. It then hands a QPainter-backed
 * GdiCanvas to playEmf or playWmf. Each of these first walks every record with a record stream and
 * refuses a truncated file before playing. Any exception leaves an empty result.
 */
#include "platform/metafile/MetafileRenderer.h"

#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfPlusPlayer.h"
#include "platform/metafile/EmfRecordStream.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/MetafileHeader.h"
#include "platform/metafile/NaturalSize.h"
#include "platform/metafile/WmfPlayer.h"
#include "platform/metafile/WmfRecordStream.h"

#include <QPainter>
#include <new>
#include <uemf.h>

namespace metafile {

namespace {
ByteView viewOf(const QByteArray& data)
{
    return ByteView(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
}

bool playEmf(GdiCanvas& canvas, const MetafileHeader& header, ByteView file)
{
    const QPointF pxPerMm = header.devicePixelsPerMm();
    canvas.setDevicePixelsPerMm(pxPerMm);
    // The frame (0.01 mm) in device pixels lands on the picture at 96 dpi.
    const double left = std::min(header.frame.left(), header.frame.right()) * 0.01 * pxPerMm.x();
    const double top = std::min(header.frame.top(), header.frame.bottom()) * 0.01 * pxPerMm.y();
    // At 96 dpi the device has about 3.78 pixels per mm, so sx = 3.7795 / 3.78 is close to 1 and
    // the mapping is almost one to one.
    const double sx = (96.0 / 25.4) / pxPerMm.x(), sy = (96.0 / 25.4) / pxPerMm.y();
    canvas.setDeviceToPicture(QTransform::fromTranslate(-left, -top) * QTransform::fromScale(sx, sy));

    EmfPlusPlayer plus(canvas);
    int gdiDrawing = 0;
    EmfRecordStream scan(file);
    EmfRecordStream::Record rec;
    // A first pass counts the GDI drawing records and collects the EMF+ comments, so plus.decide
    // gets the GDI count before anything is played.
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
    // Only a positive count from play counts as success.
    return player.play(file) > 0;
}

bool playWmf(GdiCanvas& canvas, const MetafileHeader& header, QRectF window, ByteView file)
{
    WmfRecordStream scan(file, header.firstRecord);
    WmfRecordStream::Record rec;
    int records = 0;
    while (scan.next(rec))
        ++records;
    // A file with no records at all is refused, just as a truncated one is.
    if (scan.truncated() || records == 0)
        return false;
    canvas.setWmfWindowMapping(true);
    canvas.dc().windowOrg = window.topLeft();
    canvas.dc().windowExt = QPointF(window.width(), window.height());
    // Writers do not always count their objects right; slots are taken lowest first anyway.
    WmfPlayer player(canvas, std::max<uint32_t>(header.wmfObjects, 4096));
    player.play(file, header.firstRecord);
    return true;
}
}  // namespace

Rendered MetafileRenderer::render(const QByteArray& data, const RenderLimits& limits)
{
    Rendered out;
    try {
        const ByteView file = viewOf(data);
        const MetafileHeader header = MetafileHeader::read(file);
        if (header.kind == Kind::None)
            return out;
        const NaturalSize::Result size = NaturalSize::of(header, file);
        const QSize px = size.pixels;
        // Empty sizes, a side above maxImageSide and an area above maxImagePixels are all refused.
        // The area is multiplied in 64 bits so it cannot overflow int.
        if (px.isEmpty() || px.width() > limits.maxImageSide || px.height() > limits.maxImageSide
            || int64_t(px.width()) * px.height() > limits.maxImagePixels)
            return out;
        QImage image(px, QImage::Format_RGB32);
        if (image.isNull())
            return out;
        image.fill(Qt::white);
        // 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96).
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        bool ok = false;
        {
            QPainter painter(&image);
            GdiCanvas canvas(painter, px, limits);
            ok = header.kind == Kind::Emf ? playEmf(canvas, header, file)
                                          : playWmf(canvas, header, size.wmfWindow, file);
        }
        // A failed play discards the partly drawn image.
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
