#pragma once

#include <QPushButton>

// A command button whose caption wraps onto more lines when it is wider than the button, as the
// classic buttons do ("Configuración Impresora" on a narrow button). text() stays the caption.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Whether the caption takes more than one line at the button's present width and font.
    bool wraps() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags(const QStyleOptionButton& option) const;
};
