// Feeds arbitrary bytes to the metafile player: it must never crash, hang or read outside them.
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRenderer.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reads past the input's last byte are caught by AddressSanitizer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    metafile::sniff(bytes);
    metafile::naturalSize(bytes);
    // Smaller canvases than the real limits, so time goes into parsing rather than filling.
    metafile::RenderLimits limits;
    limits.maxImagePixels = 1 << 20;
    limits.maxImageSide = 4096;
    limits.maxBitmapPixels = 1 << 20;
    limits.maxPathElements = 1 << 16;
    limits.maxCpuMilliseconds = 3000;
    const metafile::Rendered r = metafile::MetafileRenderer::render(bytes, limits);
    if (r.ok && r.image.isNull())
        std::abort();  // success must come with a picture
    return 0;
}
