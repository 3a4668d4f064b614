/*
 * Prints pictures on the system printer through Qt. The Impl, holding a high-resolution QPrinter
 * and a QPainter, is built only on first use. While no native printer is named, the getters return
 * fixed fallbacks; otherwise they turn the printer's layout, paper source and resolution into
 * classic codes and twips. The first picture drawn begins a job, and later ones draw into it at
 * twip positions. EndDoc ends the painter, which sends the job, and the next picture then starts a
 * new one.
 */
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
    Impl()
    {
        // The system default, else the first printer there is; none leaves the name empty.
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const auto all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                info = all.first();
        }
        if (!info.isNull())
            printer.setPrinterName(info.printerName());
        printer.setDocName(QStringLiteral("Nimbora"));
        // Places are measured from the paper's corner, as the print preview shows the whole sheet;
        // from the printable area's corner the picture would shift by the printer's own margins.
        printer.setFullPage(true);
    }

    // HighResolution makes resolution() the device's own dots per inch, which PaintPictureSized
    // uses to turn twips into device dots.
    QPrinter printer{QPrinter::HighResolution};
    // The painter is null until the first picture is drawn, and again after EndDoc; while it is
    // present, a job is open.
    std::unique_ptr<QPainter> painter;
};

SystemPrinter::SystemPrinter() = default;

SystemPrinter::~SystemPrinter()
{
    // A job still open when the printer is destroyed is ended here, which sends what was drawn.
    if (m_impl && m_impl->painter && m_impl->painter->isActive())
        m_impl->painter->end();
}

SystemPrinter::Impl& SystemPrinter::impl() const
{
    // Asking the print system for its printers loads its plugin and reaches the spooler: that
    // waits for the first printing command, not start-up.
    if (!m_impl)
        m_impl = std::make_unique<Impl>();
    return *m_impl;
}

bool SystemPrinter::hasPrinter() const
{
    const QPrinter& printer = impl().printer;
    // A non-native output format, such as PDF, or an empty printer name counts as having no
    // printer.
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

QString SystemPrinter::DeviceName() const
{
    return hasPrinter() ? impl().printer.printerName() : QString();
}

int32_t SystemPrinter::Width() const
{
    if (!hasPrinter())
        return printerfallback::kWidthTwips;
    return papercodes::pageTwips(impl().printer.pageLayout()).width();
}

int32_t SystemPrinter::Height() const
{
    if (!hasPrinter())
        return printerfallback::kHeightTwips;
    return papercodes::pageTwips(impl().printer.pageLayout()).height();
}

int16_t SystemPrinter::PaperSize() const
{
    if (!hasPrinter())
        return printerfallback::kPaperSize;
    return papercodes::dmPaperFromPageSizeId(impl().printer.pageLayout().pageSize().id());
}

int16_t SystemPrinter::PaperBin() const
{
    if (!hasPrinter())
        return printerfallback::kPaperBin;
    return papercodes::dmBinFromPaperSource(impl().printer.paperSource());
}

int16_t SystemPrinter::PrintQuality() const
{
    if (!hasPrinter())
        return printerfallback::kPrintQuality;
    // The resolution is clamped to 1..32767 so it fits an int16_t.
    return int16_t(std::clamp(impl().printer.resolution(), 1, 0x7fff));
}

int16_t SystemPrinter::Orientation() const
{
    if (!hasPrinter())
        return printerfallback::kOrientation;
    // Landscape gives 2, and any other orientation gives 1.
    return impl().printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

Status SystemPrinter::PaintPicture(const QImage& picture, int x, int y)
{
    // The natural printed size is 15 twips per pixel: a 200 x 100 picture prints at 3000 x 1500
    // twips.
    return PaintPictureSized(picture, x, y, units::pixelsToTwips(picture.width()),
                             units::pixelsToTwips(picture.height()));
}

Status SystemPrinter::PaintPictureSized(const QImage& picture, int x, int y, int width, int height)
{
    if (!hasPrinter())
        return noPrinter();
    if (picture.isNull())
        return VbError::fromNumber(vberr::kInvalidPicture);
    Impl& p = impl();
    if (!p.painter) {
        p.painter = std::make_unique<QPainter>();
        // A failed begin drops the painter, so the next picture tries to begin again.
        if (!p.painter->begin(&p.printer)) {
            p.painter.reset();
            return VbError::withText(vberr::kPrinterError,
                                     QStringLiteral("No se puede imprimir en %1.").arg(p.printer.printerName()));
        }
        p.painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // At 600 dpi a twip is 600/1440, about 0.417 dots, so x = 1440 twips lands 600 dots, one inch,
    // from the paper's corner.
    const double dotsPerTwip = p.printer.resolution() / double(units::kTwipsPerInch);
    const QRectF target(x * dotsPerTwip, y * dotsPerTwip, width * dotsPerTwip, height * dotsPerTwip);
    p.painter->drawImage(target, picture);
    return {};
}

Status SystemPrinter::EndDoc()
{
    if (!m_impl || !m_impl->painter)
        return {};  // nothing drawn, nothing sent
    Impl& p = *m_impl;
    // end() returns false when the job could not be sent; the painter is dropped either way.
    const bool sent = p.painter->end();
    p.painter.reset();
    if (!sent)
        return VbError::withText(vberr::kPrinterError,
                                 QStringLiteral("No se pudo enviar el trabajo a %1.").arg(p.printer.printerName()));
    return {};
}

QPrinter* SystemPrinter::qprinter()
{
    // Builds the Impl if it does not exist yet, so the print dialog gets this printer's device.
    return &impl().printer;
}

// The base version for printers that draw only at natural size. The picture is first scaled to the
// requested size in pixels, at least 1 x 1, so 3000 x 1500 twips becomes 200 x 100 pixels;
// PaintPicture then draws it.
Status Printer::PaintPictureSized(const QImage& picture, int x, int y, int width, int height)
{
    if (picture.isNull())
        return VbError::fromNumber(vberr::kInvalidPicture);
    const QSize pixels(std::max(1, units::twipsToPixels(width)), std::max(1, units::twipsToPixels(height)));
    return PaintPicture(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), x, y);
}
