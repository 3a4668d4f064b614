/*
 * Installs Qt's Spanish base translation, from Qt's translations folder, on the application, which
 * becomes the translator's parent.
 */
#include "platform/Translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installSpanishTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted at once instead of staying on as a child of
        // the app.
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}
