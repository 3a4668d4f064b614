#include "platform/DesignLook.h"

#include "platform/DesignStyle.h"
#include "platform/ImageControl.h"
#include "platform/Units.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace designlook {

namespace {
bool windowless(const QObject* control)
{
    return qobject_cast<const QLabel*>(control) || qobject_cast<const ImageControl*>(control);
}

// A classic label has no window of its own: its text starts at its top-left, and it is drawn
// beneath every windowed control of its container, above the windowless ones placed before it.
void behaveAsWindowless(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label)
        return;
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    if (!widget->parentWidget())
        return;
    for (QObject* sibling : widget->parentWidget()->children()) {
        auto* control = qobject_cast<QWidget*>(sibling);
        if (control && control != widget && !windowless(control) && !control->isWindow()) {
            widget->stackUnder(control);  // children() runs bottom to top: this is the lowest
            return;
        }
    }
}
}  // namespace

void placeWidget(QWidget* widget, const char* name, int left, int top, int width, int height)
{
    const QRect r = units::twipsRect(left, top, width, height);
    placeWidgetPixels(widget, name, r.x(), r.y(), r.width(), r.height());
}

void placeWidgetPixels(QWidget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    behaveAsWindowless(widget);
}

void commandFace(QWidget* button, double points, bool bold)
{
    setPoints(button, points, bold);
    setLook(button, Look::Command);
}

void setBackground(QWidget* widget, VbColor color)
{
    widget->setProperty(kLookProperty, QVariant());  // its own colour replaces a shared face
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    pal.setColor(QPalette::Button, toQColor(color));
    pal.setColor(QPalette::Base, toQColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setLook(QWidget* widget, Look look)
{
    widget->setProperty(kLookProperty, int(look));
    // At once, not only when the style next polishes it: layout code reads these colours.
    DesignStyle::wear(widget);
}

void setFont(QWidget* widget, const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    widget->setFont(f);
}

void setPoints(QWidget* widget, double points, bool bold)
{
    QFont f = widget->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    widget->setFont(f);
}

}  // namespace designlook
