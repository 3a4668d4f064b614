/*
 * Asks the user before a save replaces an existing file and returns whether the caller may write;
 * any answer but OK is followed by a notice and false.
 */
#include "platform/OverwriteQuestion.h"

#include "platform/FileExists.h"
#include "platform/MessageBoxes.h"

bool confirmOverwrite(MessageBoxes& messages, const QString& fileName)
{
    if (!FileExists(fileName))
        return true;
    const int answer = messages.MsgBox(fileName + QStringLiteral(" El archivo existe, desea sobreescribir?"),
                                       msgbox::Buttons::OkCancel, msgbox::Icon::Information, QStringLiteral("Nimbora"));
    if (answer == msgbox::kOk)
        return true;
    messages.MsgBox(fileName + QStringLiteral(" el archivo no se a guardado"), msgbox::Buttons::Ok,
                    msgbox::Icon::Information, QStringLiteral("Nimbora"));
    return false;
}
