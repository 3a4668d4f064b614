/*
 * Paints a push button whose caption may wrap. wraps measures the caption with word wrap inside
 * the style's contents rectangle and compares its height with one line. When the caption fits, the
 * ordinary QPushButton painting is used. Otherwise the bevel is drawn without text and the caption
 * is drawn by hand with the same flags.
 */
#include "platform/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

int WrapButton::textFlags(const QStyleOptionButton& option) const
{
    // Mnemonic ampersands are underlined only when the style asks for it; otherwise they are
    // hidden rather than shown literally.
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    return Qt::AlignCenter | Qt::TextWordWrap | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

bool WrapButton::wraps() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRect needed = fontMetrics().boundingRect(inside, textFlags(option), option.text);
    return needed.height() > fontMetrics().height();
}

void WrapButton::paintEvent(QPaintEvent* event)
{
    // A caption that fits is drawn the ordinary way, so it looks like every other button.
    if (!wraps()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the text cleared, the style draws only the frame and background, so the caption is not
    // drawn twice.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A disabled button takes its text colour from the disabled palette group.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(inside, textFlags(option), caption);
}
