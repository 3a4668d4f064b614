#pragma once

class CommonDialog;
class MessageBoxes;
class NormalPicture;
class PictureView;
class QLineEdit;
class ShellPort;

// Opening a picture into the Normal view and closing it.
class OpenCloseCommands {
public:
    OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen,
                      QLineEdit& Textpropi, ShellPort& shell, MessageBoxes& messages);

    // A Cancel leaves everything as it was; a file that does not load is named in a message
    // with the reason, and the picture shown before stays.
    void Open();
    void Close();

private:
    NormalPicture& m_picture;
    PictureView& m_view;
    CommonDialog& m_cdlOpen;
    QLineEdit& m_Textpropi;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
};
