#include "platform/DesignStyle.h"

#include "platform/Colors.h"
#include "platform/DesignLook.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

DesignStyle::DesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void DesignStyle::install()
{
    QApplication::setStyle(new DesignStyle);
}

void DesignStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    wear(widget);
    if (qobject_cast<QScrollBar*>(widget))
        widget->installEventFilter(this);
}

void DesignStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QScrollBar*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool DesignStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A scroll bar's Up and Page Up go towards its start because Qt inverts its controls, and
    // Qt 6 turns Left and Right round with them: a bar across would move against the arrow.
    // Left goes towards the start and Right towards the end, as on a classic scroll bar (a bar
    // across laid out right to left runs the other way on the screen, and so do the arrows).
    if (event->type() != QEvent::KeyPress)
        return QProxyStyle::eventFilter(watched, event);
    auto* bar = qobject_cast<QScrollBar*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!bar || (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right))
        return QProxyStyle::eventFilter(watched, event);
    const bool mirrored = bar->orientation() == Qt::Horizontal && bar->isRightToLeft() != bar->invertedAppearance();
    const bool towardsEnd = (key->key() == Qt::Key_Right) != mirrored;
    bar->triggerAction(towardsEnd ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    event->accept();
    return true;
}

void DesignStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand: {
        // Fusion shades the face from light to dark; the design's face is one colour.
        const bool down = option->state & (State_Sunken | State_On);
        const QBrush face = option->palette.button();
        qDrawWinButton(painter, option->rect, option->palette, down, &face);
        return;
    }
    case PE_FrameGroupBox: {
        // Fusion darkens a group box's inside; here it keeps the panel's own colour.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame && frame->features & QStyleOptionFrame::Flat)
            break;
        // The line starts where Fusion starts its frame: below the title, when there is one.
        constexpr int kTopMargin = 3;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const int top = box && !box->isCheckable() && box->title().isEmpty()
            ? kTopMargin
            : qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()) + kTopMargin;
        qDrawShadeRect(painter, option->rect.adjusted(0, top, -1, -1), option->palette, true, 1, 0, nullptr);
        return;
    }
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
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
