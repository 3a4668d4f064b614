#pragma once

#include <QString>

// The two web addresses the program goes to on its own. They are configuration, so they live
// here once; callers receive them instead of spelling them out.
struct BrowserAddresses {
    QString homePage = QStringLiteral("https://nimbora.example.org/");
    QString guestBook = QStringLiteral("https://nimbora.example.org/opina/");
};
