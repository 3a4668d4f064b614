// Feeds arbitrary bytes to the picture loader, from memory and through a file with the reduced
// decode: format sniffing, header and size checks, the completeness checks, icon entries, BMP
// variants, our JPEG and PNG decoders (EXIF orientation, scaling, the coefficients' memory)
// over libjpeg-turbo and libpng, the HEIF, AVIF and JPEG XL decoders with the libraries
// under them (and our own reading of a HEIF meta box before them), and camera RAWs through
// LibRaw (our telling of a RAW from a TIFF, the embedded preview, the development, the first
// look). It must never crash, hang or read outside them, and its answers must agree.
#include "metafile/MetafilePlayer.h"
#include "pictures/DecodedPicture.h"
#include "pictures/PictureFormatsLoader.h"
#include "pictures/Pictures.h"
#include "pictures/formats/FormatDecoders.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QString scratchFile;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The image plugins complain of every damaged file; printing that costs most of a run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    scratchFile = dir.filePath(QStringLiteral("input"));
    // The decoders linked here, not the program's plugin: theirs is the code instrumented.
    static const FormatDecoders decoders;
    pictureformats::useLinked(&decoders);
    // The loader sets Qt's allocation limit once, for a 1 GiB picture; a smaller one here keeps
    // the run on parsing rather than filling gigabytes. Our own size checks still run first.
    LoadPictureData(QByteArray());
    QImageReader::setAllocationLimit(64);
    decodedpicture::setLimitBytes(qint64(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reads past the input's last byte are caught by AddressSanitizer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // Metafiles have their own target with small canvases; here only their sniffing and size.
    if (metafile::sniff(bytes) != metafile::Kind::None) {
        const QSize natural = metafile::naturalSize(bytes);
        if (qint64(natural.width()) * natural.height() > (1 << 20))
            return 0;
    }

    const Result<QImage> whole = LoadPictureData(bytes);
    if (whole.ok() && whole.value().isNull())
        std::abort();  // success must come with a picture

    QFile file(scratchFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    QSize natural;
    QSize asked;
    const auto wanted = [&](QSize n) {
        asked = QSize(std::max(1, n.width() / 5), std::max(1, n.height() / 7));
        return asked;
    };
    const Result<QImage> reduced = LoadPictureReduced(scratchFile, &natural, wanted);
    if (reduced.ok()) {
        // (Whether both succeed is not compared: a reduced JPEG can fit the allocation limit
        // lowered above where the whole one does not.)
        const QImage& small = reduced.value();
        if (small.isNull())
            std::abort();
        if (asked.isValid() && (small.width() < asked.width() || small.height() < asked.height()))
            std::abort();  // never smaller than asked for
        if (whole.ok() && natural != whole.value().size())
            std::abort();  // the natural size is the whole picture's
    }
    // A first look (a RAW's preview stretched) is never bigger than asked and tells the same
    // natural size.
    const QSize part(64, 48);
    QSize lookNatural;
    const Result<QImage> look = LoadPictureFirstLook(scratchFile, part, nullptr, &lookNatural);
    if (look.ok()) {
        if (look.value().width() > part.width() || look.value().height() > part.height())
            std::abort();
        if (reduced.ok() && lookNatural != natural)
            std::abort();
    }
    return 0;
}
