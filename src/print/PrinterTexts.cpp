/*
 * Turns the printer's numeric settings into the texts the setup window shows. Paper sizes and bins
 * are looked up in fixed code-to-name tables. A code missing from a table still gets a text that
 * carries its number. Page sizes come in as whole inches, which wholeInches derives from twips.
 */
#include "print/PrinterTexts.h"

#include "platform/Printer.h"
#include "platform/Units.h"

#include <utility>

namespace printertexts {

namespace {
// Code and name of each known paper size. Each name ends in " - Width " so that paperSizeText can
// append the measurements directly.
constexpr std::pair<int, const char*> kPaperNames[] = {
    {1, "Letter - Width "},
    {2, "Letter Small - Width "},
    {3, "Tabloid - Width "},
    {4, "Ledger - Width "},
    {5, "Legal - Width "},
    {6, "Statement - Width "},
    {7, "Executive - Width "},
    {8, "A3 - Width "},
    {9, "A4 - Width "},
    {10, "A4 Small - Width "},
    {11, "A5 - Width "},
    {12, "B4 - Width "},
    {13, "B5 - Width "},
    {14, "Folio - Width "},
    {15, "Quarto - Width "},
    {16, "10 x 14 - Width "},
    {17, "11 x 17 - Width "},
    {18, "Note - Width "},
    {19, "Envelope 9 - Width "},
    {20, "Envelope 10 - Width "},
    {21, "Envelope 11 - Width "},
    {22, "Envelope 12 - Width "},
    {23, "Envelope 14 - Width "},
    {24, "C Sheet - Width "},
    {25, "D Sheet - Width "},
    {26, "E Sheet - Width "},
    {27, "Envelope DL - Width "},
    {28, "Envelope C5 - Width "},
    {29, "Envelope C3 - Width "},
    {30, "Envelope C4 - Width "},
    {31, "Envelope C6 - Width "},
    {32, "Envelope C65 - Width "},
    {33, "Envelope B4 - Width "},
    {34, "Envelope B5 - Width "},
    {35, "Envelope B6 - Width "},
    {36, "Envelope Italy - Width "},
    {37, "Envelope Monarch - Width "},
    {38, "Envelope Personal - Width "},
    {39, "Fan Fold US - Width "},
    {40, "Fan Fold Standard German - Width "},
    {41, "Fan Fold Legal German - Width "},
    {43, "J.Posted - Width "},
    {256, "User - Width "},
    {258, "Japanese - Width "},
    {259, "Maximum 1 - Width "},
};

// Code and name of each known paper bin; two different codes share the text "Auto Select".
constexpr std::pair<int, const char*> kBinNames[] = {
    {1, "Upper Tray"},
    {2, "Lower Tray"},
    {3, "Middle Tray"},
    {4, "Manual Feed"},
    {5, "Envelope"},
    {6, "Envelope Manual"},
    {7, "Auto Select"},
    {8, "Tractor"},
    {9, "Small Format"},
    {10, "Large Format"},
    {11, "Large Capacity"},
    {14, "Cassette"},
    {265, "Auto Select"},
    {267, "Sheet Feeder - Bin 1"},
    {268, "Sheet Feeder - Bin 2"},
};

// A linear search that returns the text of the first entry with the code, or nullptr when no entry
// has it.
template <std::size_t N>
const char* lookUp(const std::pair<int, const char*> (&table)[N], int code)
{
    for (const auto& [c, text] : table)
        if (c == code)
            return text;
    return nullptr;
}
}  // namespace

int32_t wholeInches(int32_t twips)
{
    // A twip is 1/1440 inch. So 12240 twips give 8.5 inches, which rounds to 8, while 12960 twips
    // give exactly 9.
    return units::roundHalfEven(double(twips) / units::kTwipsPerInch);
}

QString paperSizeText(int code, int32_t widthInches, int32_t heightInches)
{
    const char* name = lookUp(kPaperNames, code);
    // Unknown codes get a generic head. Code 42, which the table skips, yields "Tamaño - Ancho 8'
    // x Height 11'" for 8 by 11 inches.
    const QString head = name ? QString::fromLatin1(name) : QStringLiteral("Tamaño - Ancho ");
    return head + QString::number(widthInches) + QStringLiteral("' x Height ") + QString::number(heightInches)
        + QLatin1Char('\'');
}

QString paperBinText(int code)
{
    if (const char* name = lookUp(kBinNames, code))
        return QString::fromLatin1(name);
    // For example, code 15 is not in the table, so it shows "Papel Bin - 15".
    return QStringLiteral("Papel Bin - ") + QString::number(code);
}

QString qualityText(int quality)
{
    // Only the low 16 bits of the code count, so a value outside that range shows wrapped; a
    // negative code such as -3 shows as "-3 DPI".
    return QString::number(int16_t(quality)) + QStringLiteral(" DPI");
}

QString orientationText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Portrait");
    case 2: return QStringLiteral("Landscape");
    // Any other code, such as 0, is shown with its number: "Orientación - 0".
    default: return QStringLiteral("Orientación - ") + QString::number(code);
    }
}

QString printerNameText(const Printer& printer)
{
    // Checked first, so DeviceName is only asked for when a printer exists.
    if (!printer.hasPrinter())
        return QStringLiteral("(ninguna impresora instalada)");
    return printer.DeviceName();
}

}  // namespace printertexts
