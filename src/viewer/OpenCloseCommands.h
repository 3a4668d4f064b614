#pragma once

#include "pictures/VbError.h"

#include <QImage>
#include <QString>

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
    // Open without the dialog: `path` as if it had been chosen there.
    void OpenPath(const QString& path);
    // Shows `path` as Open does when it loads; when it does not, nothing changes and no
    // message is shown: the reason is returned.
    Status OpenQuietly(const QString& path);
    void Close();

private:
    static Result<QImage> load(const QString& path);
    void show(const QString& path, const QImage& loaded);

    NormalPicture& m_picture;
    PictureView& m_view;
    CommonDialog& m_cdlOpen;
    QLineEdit& m_Textpropi;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
};
