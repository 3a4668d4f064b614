#include "shell/Application.h"

#include "platform/DesignStyle.h"
#include "platform/ProcessInfo.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QFont>

void configureApplication(QApplication& app)
{
    QApplication::setApplicationName(processinfo::kAppTitle);
    QApplication::setApplicationDisplayName(QString());
    DesignStyle::install();
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSizeF(8.25);
    QApplication::setFont(base);
    installSpanishTranslations(app);
}
