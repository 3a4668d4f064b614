#pragma once

#include <QString>

#include <memory>

class ModalGate;
class QMessageBox;

class QWidget;

namespace msgbox {
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Exclamation, Critical };
// Returned buttons.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace msgbox

// The message box. An empty title shows the application's title, "Nimbora".
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int MsgBox(const QString& text, msgbox::Buttons buttons = msgbox::Buttons::Ok,
                       msgbox::Icon icon = msgbox::Icon::None, const QString& title = QString()) = 0;
};

// QMessageBox, modal over the owner (set once the main window exists). Button texts come from
// the Spanish translator (installSpanishTranslations).
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Shut while a box is open.
    void setGate(ModalGate* gate) { m_gate = gate; }
    int MsgBox(const QString& text, msgbox::Buttons buttons = msgbox::Buttons::Ok,
               msgbox::Icon icon = msgbox::Icon::None, const QString& title = QString()) override;
    // The box MsgBox runs, not yet shown: a child of the owner, so the desktop keeps it over the
    // owner (its transient parent, under X11 and Wayland alike).
    std::unique_ptr<QMessageBox> makeBox(const QString& text, msgbox::Buttons buttons, msgbox::Icon icon,
                                         const QString& title) const;

private:
    QWidget* m_owner;
    ModalGate* m_gate = nullptr;
};
