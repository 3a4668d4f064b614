#pragma once

#include <QString>

class SettingsStore;

// The two web addresses the program goes to on its own. They are configuration, so they live
// here once; callers receive them instead of spelling them out.
struct BrowserAddresses {
    QString homePage;
    QString guestBook;
};

// The start page shipped with the program (share/nimbora/inicio.html): beside the program's
// folder as installed or built, else in the desktop's data folders. Empty when there is none.
QString shippedStartPage(const QString& programFolder);

// The addresses as the user set them ([Navegador] PaginaInicio and LibroVisitas in the
// program's settings), else the start page and its opinion section.
BrowserAddresses browserAddresses(const SettingsStore& settings, const QString& startPage);
