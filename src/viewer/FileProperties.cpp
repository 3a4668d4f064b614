/*
 * Shows the system properties sheet of the Open dialog's current file. The name is first copied
 * into the properties text box, and the shell is asked to open the sheet over m_owner. When that
 * fails, the failure is logged and an "Error" box is shown.
 */
#include "viewer/FileProperties.h"

#include "pictures/FailureLog.h"
#include "viewer/ViewerLog.h"

#include "platform/CommonDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellProperties.h"

#include <QLineEdit>

FileProperties::FileProperties(CommonDialog& cdlOpen, QLineEdit& Textpropi, ShellProperties& shell,
                               MessageBoxes& messages, QWidget* owner)
    : m_cdlOpen(cdlOpen), m_Textpropi(Textpropi), m_shell(shell), m_messages(messages), m_owner(owner)
{
}

void FileProperties::Show()
{
    m_Textpropi.setText(m_cdlOpen.FileName);
    if (!m_shell.show(m_Textpropi.text(), m_owner)) {
        // show gives only a bool, so the log gets a generic error with number 0 and no reason.
        failure::told(lcViewer(), "showing the file's properties", m_Textpropi.text(),
                      VbError{0, QStringLiteral("Error")});
        m_messages.MsgBox(QStringLiteral("Error"));
    }
}
