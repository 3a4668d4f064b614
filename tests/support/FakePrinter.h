#pragma once

#include "platform/Printer.h"

#include <QList>

// A printer whose values tests set; pages "printed" are kept in `jobs` (one entry per EndDoc,
// each the list of pictures drawn with their places in twips).
class FakePrinter : public Printer {
public:
    struct Drawn {
        QImage picture;
        int x = 0, y = 0;
        int width = 0, height = 0;  // twips; 0 for PaintPicture (the picture's own size)
    };

    bool hasPrinter() const override { return present; }
    QString DeviceName() const override { return deviceName; }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    int16_t PaperSize() const override { return paperSize; }
    int16_t PaperBin() const override { return paperBin; }
    int16_t PrintQuality() const override { return printQuality; }
    int16_t Orientation() const override { return orientation; }
    Status PaintPicture(const QImage& picture, int x = 0, int y = 0) override;
    Status PaintPictureSized(const QImage& picture, int x, int y, int width, int height) override;
    Status EndDoc() override;

    bool present = true;
    QString deviceName = QStringLiteral("Fake_PDF");
    int32_t width = printerfallback::kWidthTwips;
    int32_t height = printerfallback::kHeightTwips;
    int16_t paperSize = printerfallback::kPaperSize;
    int16_t paperBin = printerfallback::kPaperBin;
    int16_t printQuality = printerfallback::kPrintQuality;
    int16_t orientation = printerfallback::kOrientation;

    QList<Drawn> page;         // the document in progress
    QList<QList<Drawn>> jobs;  // documents sent
};
