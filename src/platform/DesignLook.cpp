#include "platform/DesignLook.h"

#include "platform/Units.h"

#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace designlook {

void placeWidget(QWidget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(units::twipsRect(left, top, width, height));
}

void placeWidgetPixels(QWidget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
}

void setBackground(QWidget* widget, VbColor color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    pal.setColor(QPalette::Base, toQColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void cyanButton(QPushButton* button, double points, bool bold)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, toQColor(colors::kLightCyan));
    button->setPalette(pal);
    setFont(button, QStringLiteral("Comic Sans MS"), points, bold);
    button->setAutoDefault(false);
}

void setFont(QWidget* widget, const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    widget->setFont(f);
}

}  // namespace designlook
