#include "platform/DesignStyle.h"

#include "platform/Colors.h"
#include "platform/DesignLook.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>

DesignStyle::DesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void DesignStyle::install()
{
    QApplication::setStyle(new DesignStyle);
}

void DesignStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    wear(widget);
}

void DesignStyle::wear(QWidget* widget)
{
    const QVariant face = widget->property(designlook::kLookProperty);
    if (!face.isValid())
        return;
    QPalette pal = widget->palette();
    switch (designlook::Look(face.toInt())) {
    case designlook::Look::Surface:
        // Buttons inside take the grey too, unless they wear a face of their own.
        pal.setColor(QPalette::Window, toQColor(colors::kLightGrey));
        pal.setColor(QPalette::Button, toQColor(colors::kLightGrey));
        widget->setAutoFillBackground(true);
        break;
    case designlook::Look::Command: {
        pal.setColor(QPalette::Button, toQColor(colors::kLightCyan));
        QFont lettering = widget->font();
        lettering.setFamily(QStringLiteral("Comic Sans MS"));
        widget->setFont(lettering);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setAutoDefault(false);
        break;
    }
    case designlook::Look::Strip:
        pal.setColor(QPalette::Window, toQColor(colors::kLightCyan));
        widget->setAutoFillBackground(true);
        break;
    }
    widget->setPalette(pal);
}
