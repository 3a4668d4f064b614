#pragma once

#include <QProxyStyle>

class QWidget;

// The program's one look over Fusion: a widget marked with a face (designlook::setLook) gets its
// colours and lettering here, so no window keeps its own copy of them.
class DesignStyle : public QProxyStyle {
    Q_OBJECT
public:
    DesignStyle();

    // Makes this style the application's; windows made afterwards wear the look.
    static void install();

    // Gives a marked widget its face; a widget without a mark is left as it is.
    static void wear(QWidget* widget);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    // Command buttons have a flat face in their button colour inside a raised edge, and framed
    // panels a plain etched line around an inside left in their own colour.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

protected:
    // Left and Right on a scroll bar with the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
