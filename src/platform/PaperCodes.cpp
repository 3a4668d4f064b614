/*
 * Translates between Qt page size ids and Windows DMPAPER codes, maps paper sources to DMBIN
 * codes, and measures a page layout in twips. Both paper directions search one table of pairs
 * first, then fall back to Qt's own Windows id mapping for codes the table lacks.
 */
#include "platform/PaperCodes.h"

#include "platform/Units.h"

#include <utility>

namespace papercodes {

namespace {
using Id = QPageSize::PageSizeId;

// Windows DMPAPER_ codes and the Qt sizes that match them.
// clang-format off
constexpr std::pair<int16_t, Id> kTable[] = {
    {1, QPageSize::Letter},           {2, QPageSize::LetterSmall},
    {3, QPageSize::Tabloid},          {4, QPageSize::Ledger},
    {5, QPageSize::Legal},            {6, QPageSize::Statement},
    {7, QPageSize::Executive},        {8, QPageSize::A3},
    {9, QPageSize::A4},               {10, QPageSize::A4Small},
    {11, QPageSize::A5},              {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},           {14, QPageSize::Folio},
    {15, QPageSize::Quarto},          {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid},   {18, QPageSize::Note},
    {19, QPageSize::Envelope9},       {20, QPageSize::Comm10E},
    {21, QPageSize::Envelope11},      {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},      {24, QPageSize::AnsiC},
    {25, QPageSize::AnsiD},           {26, QPageSize::AnsiE},
    {27, QPageSize::DLE},             {28, QPageSize::C5E},
    {29, QPageSize::EnvelopeC3},      {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},      {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},      {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},      {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch}, {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},       {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal}, {43, QPageSize::Postcard},
    {44, QPageSize::Imperial9x11},    {45, QPageSize::Imperial10x11},
    {46, QPageSize::Imperial15x11},   {47, QPageSize::EnvelopeInvite},
    {50, QPageSize::LetterExtra},     {51, QPageSize::LegalExtra},
    {52, QPageSize::TabloidExtra},    {53, QPageSize::A4Extra},
    {57, QPageSize::SuperA},          {58, QPageSize::SuperB},
    {59, QPageSize::LetterPlus},      {60, QPageSize::A4Plus},
    {64, QPageSize::A5Extra},         {65, QPageSize::B5Extra},
    {66, QPageSize::A2},              {69, QPageSize::DoublePostcard},
    {70, QPageSize::A6},              {71, QPageSize::EnvelopeKaku2},
    {72, QPageSize::EnvelopeKaku3},   {73, QPageSize::EnvelopeChou3},
    {74, QPageSize::EnvelopeChou4},   {88, QPageSize::JisB6},
    {91, QPageSize::EnvelopeYou4},    {93, QPageSize::Prc16K},
    {94, QPageSize::Prc32K},          {95, QPageSize::Prc32KBig},
};
// clang-format on
}  // namespace

int16_t dmPaperFromPageSizeId(QPageSize::PageSizeId id)
{
    // Linear search, first match wins: a Qt id listed under two codes (Tabloid under 3 and 17)
    // yields the lower code.
    for (const auto& [code, qtId] : kTable)
        if (qtId == id)
            return code;
    // Sizes Windows knows under other codes than the table (and everything else).
    const int windowsId = QPageSize::windowsId(id);
    // The range check keeps the result inside int16_t; zero, negative or too-large ids become
    // kUserPaper (256).
    return windowsId > 0 && windowsId < 0x7fff ? int16_t(windowsId) : kUserPaper;
}

QPageSize::PageSizeId pageSizeIdFromDmPaper(int code)
{
    for (const auto& [dm, qtId] : kTable)
        if (dm == code)
            return qtId;
    // QPageSize::id(int) reads the code as a Windows paper id and gives QPageSize::Custom when it
    // knows none.
    return QPageSize::id(code);
}

int16_t dmBinFromPaperSource(QPrinter::PaperSource source)
{
    // Any source not listed here maps to 256.
    switch (source) {
    case QPrinter::OnlyOne: return 1;
    case QPrinter::Lower: return 2;
    case QPrinter::Middle: return 3;
    case QPrinter::Manual: return 4;
    case QPrinter::Envelope: return 5;
    case QPrinter::EnvelopeManual: return 6;
    case QPrinter::Auto: return 7;
    case QPrinter::Tractor: return 8;
    case QPrinter::SmallFormat: return 9;
    case QPrinter::LargeFormat: return 10;
    case QPrinter::LargeCapacity: return 11;
    case QPrinter::Cassette: return 14;
    case QPrinter::FormSource: return 15;
    default: return 256;
    }
}

QSize pageTwips(const QPageLayout& layout)
{
    const QPageSize& size = layout.pageSize();
    // Zero stays for units without an exact factor, which selects the point-based fallback below.
    double perUnit = 0;  // twips per definition unit
    switch (size.definitionUnits()) {
    // 1440 twips per inch and 25.4 mm per inch; a point is 20 twips and a pica 12 points, so 240.
    case QPageSize::Millimeter: perUnit = 1440.0 / 25.4; break;
    case QPageSize::Inch: perUnit = 1440.0; break;
    case QPageSize::Point: perUnit = 20.0; break;
    case QPageSize::Pica: perUnit = 240.0; break;
    default: break;
    }
    // Scaling the size as defined avoids rounding through points: A4's 210 mm times 1440/25.4 is
    // 11905.5, which rounds to 11906.
    QSizeF twips = perUnit > 0 ? size.definitionSize() * perUnit : size.size(QPageSize::Point) * 20.0;
    // A QPageSize carries no orientation, so landscape swaps the sides (A4 then gives 16838 by
    // 11906).
    if (layout.orientation() == QPageLayout::Landscape)
        twips.transpose();
    return {units::roundHalfEven(twips.width()), units::roundHalfEven(twips.height())};
}

}  // namespace papercodes
