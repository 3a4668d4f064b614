/*
 * Reads and writes the desktop clipboard in the classic numbered picture formats.
 * ClipboardPictureFormat probes any Clipboard in the fixed order 2, 3, 8, 9. SystemClipboard maps
 * each number onto MIME types of Qt's clipboard: bitmaps come through Qt's image data, and
 * metafiles or DIBs as raw bytes decoded by LoadPictureData. Only bitmaps are written.
 */
#include "platform/Clipboard.h"

#include "platform/ClipboardHandover.h"

#include "pictures/Pictures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QStringList kMetafileTypes = {QStringLiteral("image/x-wmf"), QStringLiteral("image/x-emf"),
                                    QStringLiteral("image/wmf"), QStringLiteral("image/emf")};
const QStringList kDibTypes = {QStringLiteral("image/bmp"), QStringLiteral("image/x-bmp")};

const QMimeData* mime()
{
    auto* cb = QGuiApplication::clipboard();
    return cb ? cb->mimeData() : nullptr;
}

// The first of `types` the data offers, in list order, or an empty string, which callers take as
// not offered.
QString firstOffered(const QMimeData* data, const QStringList& types)
{
    if (!data)
        return {};
    for (const QString& type : types)
        if (data->hasFormat(type))
            return type;
    return {};
}
}  // namespace

int ClipboardPictureFormat(const Clipboard& clipboard)
{
    // SystemClipboard never reports kPalette, so there the loop falls through to 0 once the first
    // three miss.
    for (int format : {clipformat::kBitmap, clipformat::kMetafile, clipformat::kDib, clipformat::kPalette})
        if (clipboard.GetFormat(format))
            return format;
    return 0;
}

bool ClipboardHasPicture(const Clipboard& clipboard)
{
    return ClipboardPictureFormat(clipboard) != 0;
}

void SystemClipboard::Clear()
{
    if (auto* cb = QGuiApplication::clipboard())
        cb->clear();
}

void SystemClipboard::SetData(const QImage& picture, int format)
{
    auto* cb = QGuiApplication::clipboard();
    if (!cb || format != clipformat::kBitmap || picture.isNull())
        return;
    cb->setImage(picture);
}

bool SystemClipboard::GetFormat(int format) const
{
    const QMimeData* data = mime();
    if (!data)
        return false;
    switch (format) {
    case clipformat::kBitmap: return data->hasImage();
    case clipformat::kMetafile: return !firstOffered(data, kMetafileTypes).isEmpty();
    case clipformat::kDib: return !firstOffered(data, kDibTypes).isEmpty();
    default: return false;
    }
}

QImage SystemClipboard::GetData(int format) const
{
    const QMimeData* data = mime();
    if (!data)
        return {};
    switch (format) {
    case clipformat::kBitmap: {
        if (!data->hasImage())
            return {};
        QImage image = qvariant_cast<QImage>(data->imageData());
        // Either way the result is 32-bit, so callers get one pixel layout whatever the clipboard
        // held: ARGB32 when there is alpha, RGB32 otherwise.
        return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                       : image.convertToFormat(QImage::Format_RGB32);
    }
    case clipformat::kMetafile:
    case clipformat::kDib: {
        const QString type = firstOffered(data, format == clipformat::kDib ? kDibTypes : kMetafileTypes);
        if (type.isEmpty())
            return {};
        // A damaged or unreadable payload yields the empty picture rather than an error.
        return LoadPictureData(data->data(type)).valueOr(QImage());
    }
    default: return {};
    }
}

void SystemClipboard::handOver(std::function<void()> done)
{
    ClipboardHandover::start(std::move(done));
}
