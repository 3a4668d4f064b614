#pragma once

#include <QString>
#include <cstdint>

class Printer;

// The texts the print setup window shows for the printer's codes, and the page size in whole
// inches they include.
namespace printertexts {

// Whole inches of a length in twips, a half to the even neighbour (8.5 gives 8).
int32_t wholeInches(int32_t twips);

// "A4 - Width 8' x Height 12'": the name of a DMPAPER code, then the page size in inches.
QString paperSizeText(int code, int32_t widthInches, int32_t heightInches);
// The name of a DMBIN code, "Papel Bin - <code>" for one without a name.
QString paperBinText(int code);
// The print quality as a signed 16-bit number, then " DPI".
QString qualityText(int quality);
// "Portrait", "Landscape" or "Orientación - <code>".
QString orientationText(int code);

// The printer's device name; a text saying so when there is no printer.
QString printerNameText(const Printer& printer);

}  // namespace printertexts
