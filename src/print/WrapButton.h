#pragma once

#include <QPushButton>

// A command button whose caption wraps onto more lines when it is wider than the button, as the
// classic buttons do ("Configuración Impresora" on a narrow button).
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
