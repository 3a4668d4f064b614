#include "shell/Application.h"

#include "platform/DesignStyle.h"
#include "platform/ProcessInfo.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

void configureApplication(QApplication& app)
{
    // One identity for the desktop: Qt takes the X11 window class from the application's name
    // and the Wayland app id from the desktop file name, so docks match both to the launcher.
    // The settings file keeps its own name (the title), not this one.
    QApplication::setApplicationName(processinfo::kAppId);
    QGuiApplication::setDesktopFileName(processinfo::kAppId);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(processinfo::kAppId)));
    DesignStyle::install();
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSizeF(8.25);
    QApplication::setFont(base);
    installSpanishTranslations(app);
}
