#include "platform/Printer.h"

#include "platform/PaperCodes.h"
#include "platform/Units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

namespace {
VbError noPrinter()
{
    return VbError::withText(vberr::kPrinterError, QStringLiteral("No hay ninguna impresora instalada."));
}
}  // namespace

struct SystemPrinter::Impl {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPainter> painter;
};

SystemPrinter::SystemPrinter() : d(new Impl)
{
    // The system default, else the first printer there is; none leaves the name empty.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const auto all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (!info.isNull())
        d->printer.setPrinterName(info.printerName());
    d->printer.setDocName(QStringLiteral("Nimbora"));
    // Places are measured from the paper's corner, as the print preview shows the whole sheet;
    // from the printable area's corner the picture would shift by the printer's own margins.
    d->printer.setFullPage(true);
}

SystemPrinter::~SystemPrinter()
{
    if (d->painter && d->painter->isActive())
        d->painter->end();
    delete d;
}

bool SystemPrinter::hasPrinter() const
{
    return d->printer.outputFormat() == QPrinter::NativeFormat && !d->printer.printerName().isEmpty();
}

QString SystemPrinter::DeviceName() const
{
    return hasPrinter() ? d->printer.printerName() : QString();
}

int32_t SystemPrinter::Width() const
{
    if (!hasPrinter())
        return printerfallback::kWidthTwips;
    return papercodes::pageTwips(d->printer.pageLayout()).width();
}

int32_t SystemPrinter::Height() const
{
    if (!hasPrinter())
        return printerfallback::kHeightTwips;
    return papercodes::pageTwips(d->printer.pageLayout()).height();
}

int16_t SystemPrinter::PaperSize() const
{
    if (!hasPrinter())
        return printerfallback::kPaperSize;
    return papercodes::dmPaperFromPageSizeId(d->printer.pageLayout().pageSize().id());
}

int16_t SystemPrinter::PaperBin() const
{
    if (!hasPrinter())
        return printerfallback::kPaperBin;
    return papercodes::dmBinFromPaperSource(d->printer.paperSource());
}

int16_t SystemPrinter::PrintQuality() const
{
    if (!hasPrinter())
        return printerfallback::kPrintQuality;
    return int16_t(std::clamp(d->printer.resolution(), 1, 0x7fff));
}

int16_t SystemPrinter::Orientation() const
{
    if (!hasPrinter())
        return printerfallback::kOrientation;
    return d->printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

Status SystemPrinter::PaintPicture(const QImage& picture, int x, int y)
{
    return PaintPictureSized(picture, x, y, units::pixelsToTwips(picture.width()),
                             units::pixelsToTwips(picture.height()));
}

Status SystemPrinter::PaintPictureSized(const QImage& picture, int x, int y, int width, int height)
{
    if (!hasPrinter())
        return noPrinter();
    if (picture.isNull())
        return VbError::fromNumber(vberr::kInvalidPicture);
    if (!d->painter) {
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(&d->printer)) {
            d->painter.reset();
            return VbError::withText(vberr::kPrinterError,
                                     QStringLiteral("No se puede imprimir en %1.").arg(d->printer.printerName()));
        }
        d->painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    const double dotsPerTwip = d->printer.resolution() / double(units::kTwipsPerInch);
    const QRectF target(x * dotsPerTwip, y * dotsPerTwip, width * dotsPerTwip, height * dotsPerTwip);
    d->painter->drawImage(target, picture);
    return {};
}

Status SystemPrinter::EndDoc()
{
    if (!d->painter)
        return {};  // nothing drawn, nothing sent
    const bool sent = d->painter->end();
    d->painter.reset();
    if (!sent)
        return VbError::withText(vberr::kPrinterError,
                                 QStringLiteral("No se pudo enviar el trabajo a %1.").arg(d->printer.printerName()));
    return {};
}

QPrinter* SystemPrinter::qprinter()
{
    return &d->printer;
}

Status Printer::PaintPictureSized(const QImage& picture, int x, int y, int width, int height)
{
    if (picture.isNull())
        return VbError::fromNumber(vberr::kInvalidPicture);
    const QSize pixels(std::max(1, units::twipsToPixels(width)), std::max(1, units::twipsToPixels(height)));
    return PaintPicture(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), x, y);
}
