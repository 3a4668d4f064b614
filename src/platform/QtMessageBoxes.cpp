/*
 * Shows message boxes in the manner of the classic MsgBox. makeBox builds a QMessageBox over
 * m_owner with the requested buttons and icon, using the program's title when none is given.
 * MsgBox runs that box modally inside a ModalGate scope and maps the button pressed to the msgbox
 * result codes.
 */
#include "platform/MessageBoxes.h"

#include "pictures/ModalGate.h"
#include "platform/ProcessInfo.h"

#include <QMessageBox>

std::unique_ptr<QMessageBox> QtMessageBoxes::makeBox(const QString& text, msgbox::Buttons buttons, msgbox::Icon icon,
                                                     const QString& title) const
{
    // The unique_ptr returned to MsgBox owns the box, so the box is destroyed when MsgBox returns.
    auto box = std::make_unique<QMessageBox>(m_owner);
    box->setWindowTitle(title.isEmpty() ? processinfo::kAppTitle : title);
    box->setText(text);
    switch (icon) {
    case msgbox::Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case msgbox::Icon::Information: box->setIcon(QMessageBox::Information); break;
    case msgbox::Icon::Question: box->setIcon(QMessageBox::Question); break;
    case msgbox::Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case msgbox::Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case msgbox::Buttons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case msgbox::Buttons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case msgbox::Buttons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case msgbox::Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    return box;
}

int QtMessageBoxes::MsgBox(const QString& text, msgbox::Buttons buttons, msgbox::Icon icon, const QString& title)
{
    const auto box = makeBox(text, buttons, icon, title);
    // The gate is opened only after the box is built, and it stays open until MsgBox returns.
    const ModalGate::Scope open(m_gate);
    // exec returns the standard button that was pressed; any other value means the box was closed
    // without a button.
    switch (box->exec()) {
    case QMessageBox::Yes: return msgbox::kYes;
    case QMessageBox::No: return msgbox::kNo;
    case QMessageBox::Cancel: return msgbox::kCancel;
    case QMessageBox::Ok: return msgbox::kOk;
    default:
        // Closed by Escape or the close box: Cancel where there is one, else No, else OK.
        if (buttons == msgbox::Buttons::OkCancel || buttons == msgbox::Buttons::YesNoCancel)
            return msgbox::kCancel;
        return buttons == msgbox::Buttons::YesNo ? msgbox::kNo : msgbox::kOk;
    }
}
