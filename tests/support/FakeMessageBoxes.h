#pragma once

#include "platform/MessageBoxes.h"

#include <QList>
#include <QQueue>
#include <functional>

class ModalGate;

// Records every message box and answers from a script (then defaultAnswer). While a box is
// "open" the gate is shut and whileOpen runs: a test acts there as things happen under a box.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Call {
        QString text;
        msgbox::Buttons buttons;
        msgbox::Icon icon;
        QString title;  // as shown: "Nimbora" when the caller gave none
    };

    int MsgBox(const QString& text, msgbox::Buttons buttons = msgbox::Buttons::Ok,
               msgbox::Icon icon = msgbox::Icon::None, const QString& title = QString()) override;

    QQueue<int> answers;
    int defaultAnswer = msgbox::kOk;
    QList<Call> calls;
    ModalGate* gate = nullptr;
    std::function<void()> whileOpen;
};
