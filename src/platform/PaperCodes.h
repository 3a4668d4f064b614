#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSize>
#include <cstdint>

// Windows paper-size (DMPAPER_) and bin (DMBIN_) codes from Qt's ids, and back.
namespace papercodes {

constexpr int16_t kUserPaper = 256;  // DMPAPER_USER: a size with no code of its own

// The DMPAPER code of a Qt page size id, kUserPaper when there is none.
int16_t dmPaperFromPageSizeId(QPageSize::PageSizeId id);
// The Qt page size id of a DMPAPER code, QPageSize::Custom when there is none.
QPageSize::PageSizeId pageSizeIdFromDmPaper(int code);

// The DMBIN code of a paper source (OnlyOne/Upper 1, Lower 2 ... Cassette 14, FormSource 15,
// custom 256).
int16_t dmBinFromPaperSource(QPrinter::PaperSource source);

// The paper of a page layout in twips, orientation applied, from the size's own definition
// (A4's 210 mm is 11906 twips; whole points would give 11900).
QSize pageTwips(const QPageLayout& layout);

}  // namespace papercodes
