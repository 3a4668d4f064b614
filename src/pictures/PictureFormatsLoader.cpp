/*
 * Tells HEIF, AVIF and JPEG XL files from their first bytes and decodes them through the picture
 * formats module, which is opened once per run unless decoders linked through useLinked are set
 * first. Each decode gets a LoaderHost that lends the module the loader's size check, memory
 * budget, cancellation and processor clock. decode() turns the module's error numbers into the
 * loader's errors and hands the pixels to decodedpicture::finished for the loader's last step.
 */
#include "pictures/PictureFormatsLoader.h"

#include "pictures/DecodeWork.h"
#include "pictures/DecodedPicture.h"
#include "pictures/FailureLog.h"
#include "pictures/FtypBrands.h"
#include "pictures/PicturesLog.h"
#include "pictures/ProgramModules.h"

#include <atomic>
#include <cstring>
#include <new>

namespace pictureformats {

namespace {

// Set by useLinked and read before the module on every call, so once it is set later calls no
// longer use the opened module.
std::atomic<const PictureFormats*> g_linked{nullptr};

// Opened once for the run; a module that does not open is not asked for again on every
// thumbnail, and the magic static keeps parallel first decodes from opening it twice.
const PictureFormats* decoders()
{
    if (const PictureFormats* linked = g_linked.load(std::memory_order_acquire))
        return linked;
    // Runs once; a null result is kept as well, so a failed open is logged once and every later
    // decode fails at once.
    static const PictureFormats* const opened = [] {
        QString why;
        const PictureFormats* found = modules::open<PictureFormats>(QStringLiteral("pictureformats"), &why);
        if (!found)
            failure::log(lcPictures(), VbError::withText(vberr::kInvalidPicture, why),
                         "opening the picture formats module");
        return found;
    }();
    return opened;
}

// The decode's limit and budget, held until the decode returns.
class LoaderHost final : public PictureDecodeHost {
public:
    // One host per decode; the file's bytes count beside the picture in each size check.
    LoaderHost(DecodeBudget* budget, qint64 fileBytes) : m_budget(budget), m_fileBytes(fileBytes) {}

    qint64 limitBytes() const override { return decodedpicture::limitBytes(); }
    int check(QSize size) override
    {
        const Status fits = decodedpicture::checkSize(size, m_fileBytes);
        return fits ? 0 : fits.error().number;
    }
    int reserve(QSize size, qint64 codecBytes) override
    {
        // A second reservation (a thumbnail that fell short) replaces the first rather than
        // waiting beside it for memory this decode itself holds.
        m_hold = DecodeBudget::Hold();
        // A negative codecBytes counts as none. For example, a 1000-byte file with 5000 codec
        // bytes is checked as 6000 bytes held beside the picture, and it fails without waiting in
        // the budget.
        const qint64 beside = qMax<qint64>(0, codecBytes);
        if (const Status fits = decodedpicture::checkSize(size, m_fileBytes + beside); !fits)
            return fits.error().number;
        // Kept until the host is destroyed when decode() returns.
        m_hold = decodedpicture::reserve(m_budget, size, beside);
        return 0;
    }
    bool cancelled() const override { return decodeStopped(); }
    void spentElsewhere(qint64 nanoseconds) override
    {
        // Does nothing when no clock existed on the thread that made the host.
        if (m_clock)
            m_clock->addElsewhere(DecodeClock::Nanoseconds(nanoseconds));
    }

private:
    DecodeBudget* m_budget;
    qint64 m_fileBytes;                             // held beside the picture while it decodes
    DecodeClock* m_clock = DecodeClock::current();  // made on the decoding thread
    DecodeBudget::Hold m_hold;
};

}  // namespace

std::optional<PictureFormats::Kind> kindOf(const QByteArray& bytes)
{
    const QByteArrayList brands = ftypBrands(bytes);
    // AVIF brands are tried first, so a file that lists both avif and mif1 counts as AVIF.
    if (brands.contains("avif") || brands.contains("avis"))
        return PictureFormats::Kind::Avif;
    for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
        if (brands.contains(brand))
            return PictureFormats::Kind::Heif;
    static const char container[] = "\0\0\0\x0CJXL \r\n\x87\n";
    // The longer signature is compared only when 12 bytes are present, so a short file is never
    // read past its end.
    if (bytes.startsWith("\xFF\x0A") || (bytes.size() >= 12 && memcmp(bytes.constData(), container, 12) == 0))
        return PictureFormats::Kind::JpegXl;
    return std::nullopt;
}

Result<QImage> decode(PictureFormats::Kind kind, const QByteArray& bytes, QSize* natural,
                      const std::function<QSize(QSize)>& wanted, DecodeBudget* budget)
{
    const PictureFormats* formats = decoders();
    if (!formats)
        return VbError::fromNumber(vberr::kInvalidPicture);
    // The host outlives the return expression, so its reservation also covers the conversion in
    // finished().
    LoaderHost host(budget, bytes.size());
    PictureFormats::Decoded decoded;
    try {
        decoded = formats->decode(kind, bytes, wanted, host);
    } catch (const std::bad_alloc&) {
        return VbError::fromNumber(vberr::kOutOfMemory);
    }
    // The module's cancel number becomes the loader's stop error, which tells whether the picture
    // was unwanted or out of time.
    if (decoded.error == vberr::kCancel)
        return decodeStoppedError();
    if (decoded.error != 0)
        return VbError::fromNumber(decoded.error);
    // A decode that succeeded may still have been stopped during its last step; its pixels are
    // dropped.
    if (decodeStopped())
        return decodeStoppedError();
    if (natural)
        *natural = decoded.natural;
    return decodedpicture::finished(std::move(decoded.image), decoded.colours);
}

QSize size(PictureFormats::Kind kind, const QByteArray& bytes)
{
    const PictureFormats* formats = decoders();
    if (!formats)
        return QSize();
    try {
        return formats->size(kind, bytes);
    } catch (const std::bad_alloc&) {
        // Running out of memory reads as an unreadable header.
        return QSize();
    }
}

void useLinked(const PictureFormats* decoders)
{
    // Pairs with the acquire load in decoders().
    g_linked.store(decoders, std::memory_order_release);
}

}  // namespace pictureformats
