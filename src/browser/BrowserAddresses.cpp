/*
 * Builds the browser's home and guest-book addresses from the settings, falling back to the start
 * page shipped with the program.
 */
#include "browser/BrowserAddresses.h"

#include "platform/SettingNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
const QString kStartPage = QStringLiteral("nimbora/inicio.html");
}  // namespace

QString shippedStartPage(const QString& programFolder)
{
    // The page is looked for relative to the program folder, so a program in bin/ finds
    // share/nimbora/inicio.html beside it.
    const QFileInfo beside(QDir(programFolder).filePath(QStringLiteral("../share/") + kStartPage));
    if (beside.isFile())
        return beside.canonicalFilePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, kStartPage);
}

BrowserAddresses browserAddresses(const SettingsStore& settings, const QString& startPage)
{
    QString home, guest;
    if (!startPage.isEmpty()) {
        QUrl url = QUrl::fromLocalFile(startPage);
        home = url.toString();
        // The guest book is the same start page at its "opina" fragment.
        url.setFragment(QStringLiteral("opina"));
        guest = url.toString();
    }
    // A stored setting wins; otherwise the start-page defaults above are used.
    return {readSetting(settings, settingnames::kHomePage, home),
            readSetting(settings, settingnames::kGuestBook, guest)};
}
