#include "viewer/OpenCloseCommands.h"

#include "platform/BusyCursor.h"
#include "platform/CommonDialog.h"
#include "pictures/FailureLog.h"
#include "platform/MessageBoxes.h"
#include "pictures/Pictures.h"
#include "contracts/ShellPort.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureView.h"

#include <QLineEdit>

OpenCloseCommands::OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen,
                                     QLineEdit& Textpropi, ShellPort& shell, MessageBoxes& messages)
    : m_picture(picture),
      m_view(view),
      m_cdlOpen(cdlOpen),
      m_Textpropi(Textpropi),
      m_shell(shell),
      m_messages(messages)
{
}

void OpenCloseCommands::Open()
{
    if (!m_cdlOpen.ShowOpen())
        return;  // cancelled: the picture, the mode and the caption stay
    OpenPath(m_cdlOpen.FileName);
}

void OpenCloseCommands::OpenPath(const QString& path)
{
    m_cdlOpen.FileName = path;
    m_Textpropi.setText(path);
    const Result<QImage> loaded = load(path);
    if (!loaded) {
        m_messages.MsgBox(QStringLiteral("No se pudo abrir la imagen ") + path + QStringLiteral(": ") +
                              loaded.error().message(),
                          msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
        return;
    }
    show(path, *loaded);
}

Status OpenCloseCommands::OpenQuietly(const QString& path)
{
    const Result<QImage> loaded = load(path);
    if (!loaded)
        return loaded.error();
    m_cdlOpen.FileName = path;
    m_Textpropi.setText(path);
    show(path, *loaded);
    return {};
}

Result<QImage> OpenCloseCommands::load(const QString& path)
{
    BusyCursor busy;
    return LoadPicture(path);
}

void OpenCloseCommands::show(const QString& path, const QImage& loaded)
{
    BusyCursor busy;
    m_picture.setPicFile(path);
    m_picture.adopt(loaded, path);
    m_shell.switchNormal();
    // The surface takes the picture at its natural size before the redraw from the holder. A
    // size it refuses is reported by that redraw, and Open goes on.
    failure::stepOver(m_picture.showNatural(), "drawing the opened picture at its natural size");
    m_view.writeStatusLine();
    m_view.setRangesFromSurface();
    m_view.ShowNaturalSize();
    m_shell.refreshPasteEntry();
    m_shell.setCaption(QStringLiteral("Nimbora -[") + m_picture.picFile() + QStringLiteral("]"));
}

void OpenCloseCommands::Close()
{
    m_picture.close();
    m_shell.pictureCommandsOff();
    m_shell.refreshPasteEntry();
}
