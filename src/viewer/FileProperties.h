#pragma once

class CommonDialog;
class MessageBoxes;
class QLineEdit;
class QWidget;
class ShellProperties;

// The properties sheet of the file last chosen in the Open dialog (not of a pasted picture).
class FileProperties {
public:
    FileProperties(CommonDialog& cdlOpen, QLineEdit& Textpropi, ShellProperties& shell, MessageBoxes& messages,
                   QWidget* owner);

    // "Error" when the sheet cannot be shown, e.g. the file does not exist.
    void Show();

private:
    CommonDialog& m_cdlOpen;
    QLineEdit& m_Textpropi;
    ShellProperties& m_shell;
    MessageBoxes& m_messages;
    QWidget* m_owner;
};
