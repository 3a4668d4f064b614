#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class QPrinter;

// The current printer as the classic Printer object shows it. Values are read live, so after a
// printer dialog they report the printer and settings now chosen. With no printer at all every
// value has a fallback (an A4 portrait page, see printerfallback) and printing returns an error.
class Printer {
public:
    virtual ~Printer() = default;

    virtual bool hasPrinter() const = 0;
    virtual QString DeviceName() const = 0;
    // The page (paper) size in twips, orientation applied.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual int16_t PaperSize() const = 0;     // DMPAPER_ code
    virtual int16_t PaperBin() const = 0;      // DMBIN_ code
    virtual int16_t PrintQuality() const = 0;  // dots per inch
    virtual int16_t Orientation() const = 0;   // 1 portrait, 2 landscape

    // Draws the picture at its physical size (its pixels at 96 per inch) with its top-left at
    // (x, y) twips from the top-left of the paper. Starts the document if needed.
    virtual Status PaintPicture(const QImage& picture, int x = 0, int y = 0) = 0;
    // Draws the whole picture stretched into (x, y, width, height) twips, at the printer's own
    // resolution, so a picture with more pixels than 96 per inch keeps its detail. The default
    // resamples to 96 per inch and draws that.
    virtual Status PaintPictureSized(const QImage& picture, int x, int y, int width, int height);
    // Ends the document and sends it as one job.
    virtual Status EndDoc() = 0;

    // The Qt printer behind it, for the printer dialog; null for a fake.
    virtual QPrinter* qprinter() { return nullptr; }
};

namespace printerfallback {
constexpr int32_t kWidthTwips = 11906;   // A4, 210 mm
constexpr int32_t kHeightTwips = 16838;  // A4, 297 mm
constexpr int16_t kPaperSize = 9;        // DMPAPER_A4
constexpr int16_t kPaperBin = 7;         // DMBIN_AUTO
constexpr int16_t kPrintQuality = 300;
constexpr int16_t kOrientation = 1;
}  // namespace printerfallback

// QPrinter on the current CUPS destination: the default printer until a dialog chooses another.
class SystemPrinter : public Printer {
public:
    SystemPrinter();
    ~SystemPrinter() override;

    bool hasPrinter() const override;
    QString DeviceName() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    int16_t PaperSize() const override;
    int16_t PaperBin() const override;
    int16_t PrintQuality() const override;
    int16_t Orientation() const override;
    Status PaintPicture(const QImage& picture, int x = 0, int y = 0) override;
    Status PaintPictureSized(const QImage& picture, int x, int y, int width, int height) override;
    Status EndDoc() override;
    QPrinter* qprinter() override;

private:
    struct Impl;
    Impl& impl() const;
    mutable std::unique_ptr<Impl> m_impl;  // made on first use
};
