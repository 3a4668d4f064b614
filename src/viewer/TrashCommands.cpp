/*
 * Sends a picture file to the trash, or deletes it for good after asking when its volume has no
 * trash. It keeps one step of undo: the file's absolute path and its place in the trash. A move to
 * the trash replaces that step and signals true; a deletion for good or a successful undo clears
 * it. After trashing the shown picture, the walk steps away from it.
 */
#include "viewer/TrashCommands.h"

#include "pictures/FailureLog.h"
#include "platform/MessageBoxes.h"
#include "platform/Trash.h"
#include "viewer/NormalPicture.h"
#include "viewer/OpenCloseCommands.h"
#include "viewer/PictureWalk.h"
#include "viewer/ViewerLog.h"

#include <QFileInfo>

TrashCommands::TrashCommands(NormalPicture& picture, OpenCloseCommands& open, PictureWalk& walk, Trash& trash,
                             MessageBoxes& messages, QObject* parent)
    : QObject(parent), m_picture(picture), m_open(open), m_walk(walk), m_trash(trash), m_messages(messages)
{
}

void TrashCommands::TrashShown()
{
    const QString path = m_picture.file();
    if (path.isEmpty())
        return;  // a pasted picture has no file
    // When this fails, the message has already been shown, and both the shown picture and any load
    // are left as they were.
    if (!TrashFile(path))
        return;
    // The walk goes on from the picture shown, which was the one meant: a load under way is left.
    m_open.cancelLoad();
    // False means the folder has no other picture, so the view is closed instead.
    if (!m_walk.StepAway())
        m_open.Close();
}

bool TrashCommands::TrashFile(const QString& path)
{
    const QFileInfo file(path);
    // `deleting`: for good, else to the trash.
    const auto fail = [&](bool deleting, const VbError& error) {
        failure::told(lcViewer(), deleting ? "deleting the file" : "moving the file to the trash", path, error);
        m_messages.MsgBox(
            (deleting ? QStringLiteral("No se pudo borrar ") : QStringLiteral("No se pudo mover a la papelera ")) + path
                + QStringLiteral(": ") + error.message(),
            msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
        return false;
    };
    if (!file.exists())
        return fail(false, VbError::fromNumber(vberr::kFileNotFound));
    // Moving or deleting needs write access to the folder, so a read-only folder is reported
    // before the trash is tried.
    if (!QFileInfo(file.absolutePath()).isWritable())
        return fail(false, VbError::fromNumber(vberr::kPathFileAccess));

    if (!m_trash.hasTrash(path)) {
        const int answer =
            m_messages.MsgBox(QStringLiteral("El disco de ") + path
                                  + QStringLiteral(" no tiene papelera: el archivo se borrará para "
                                                   "siempre y no se podrá deshacer. ¿Borrarlo?"),
                              msgbox::Buttons::YesNo, msgbox::Icon::Question, QStringLiteral("Pregunta"));
        // Any answer but Yes leaves both the file and the undo step untouched.
        if (answer != msgbox::kYes)
            return false;
        if (const Status removed = m_trash.remove(path); !removed)
            return fail(true, removed.error());
        // The step before would now undo something other than the last deletion.
        forget();
        return true;
    }
    const Result<QString> trashed = m_trash.moveToTrash(path);
    if (!trashed)
        return fail(false, trashed.error());
    // Only a move to the trash records an undo step, and it replaces the one before.
    m_original = file.absoluteFilePath();
    m_trashed = *trashed;
    emit undoChanged(true);
    return true;
}

bool TrashCommands::Undo()
{
    if (!canUndo())
        return false;
    // This is a copy because forget clears m_original before restored is emitted with the path.
    const QString original = m_original;
    if (const Status back = m_trash.restore(m_trashed, original); !back) {
        // The step stays: the place may be free again later.
        failure::told(lcViewer(), "putting back the trashed file", original, back.error());
        m_messages.MsgBox(QStringLiteral("No se pudo devolver ") + original + QStringLiteral(" a su carpeta: ")
                              + back.error().message(),
                          msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
        return false;
    }
    forget();
    emit restored(original);
    return true;
}

void TrashCommands::forget()
{
    // undoChanged(false) is emitted only when a step existed, so forgetting twice signals once.
    const bool had = canUndo();
    m_original.clear();
    m_trashed.clear();
    if (had)
        emit undoChanged(false);
}
