/*
 * Public entry points: each wraps the QByteArray in a ByteView and hands it to header sniffing,
 * MetafileRenderer or NaturalSize.
 */
#include "metafile/MetafilePlayer.h"

#include "metafile/MetafileHeader.h"
#include "metafile/MetafileRenderer.h"
#include "metafile/NaturalSize.h"

namespace metafile {

namespace {
ByteView viewOf(const QByteArray& data)
{
    return ByteView(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
}
}  // namespace

Kind sniff(const QByteArray& head)
{
    return sniffBytes(viewOf(head));
}

Rendered render(const QByteArray& data)
{
    return MetafileRenderer::render(data, RenderLimits());
}

Rendered render(const QByteArray& data, std::function<bool()> stop)
{
    const RenderLimits limits;
    // The stop callback and the default CPU time limit share one deadline, checked between
    // records.
    StoppableDeadline deadline(limits.maxCpuMilliseconds, std::move(stop));
    return MetafileRenderer::render(data, limits, deadline);
}

QSize naturalSize(const QByteArray& data)
{
    const MetafileHeader header = MetafileHeader::read(viewOf(data));
    // Unrecognised data gives an empty size before any sizing is tried.
    if (header.kind == Kind::None)
        return {};
    return NaturalSize::of(header, viewOf(data)).pixels;
}

}  // namespace metafile
