#pragma once

#include <QObject>
#include <QString>

class MessageBoxes;
class NormalPicture;
class OpenCloseCommands;
class PictureWalk;
class Trash;

// Supr: a picture's file goes to the desktop's trash, and one step of undo puts it back where it
// was. Where the file's volume has no trash the user is asked before it is deleted for good (no
// undo then). A failure (a read-only folder, a file already gone) says so and changes nothing.
class TrashCommands : public QObject {
    Q_OBJECT
public:
    TrashCommands(NormalPicture& picture, OpenCloseCommands& open, PictureWalk& walk, Trash& trash,
                  MessageBoxes& messages, QObject* parent = nullptr);

    // The Normal view's shown picture: once its file has gone, the walk shows the next picture
    // (the previous one at the folder's end), or the view closes when the folder has no other.
    void TrashShown();
    // True when the file left its folder.
    bool TrashFile(const QString& path);
    // Puts the last trashed file back; false (after saying why) when it could not.
    bool Undo();
    bool canUndo() const { return !m_trashed.isEmpty(); }

signals:
    void undoChanged(bool possible);
    // The file is back at `path`.
    void restored(const QString& path);

private:
    void forget();

    NormalPicture& m_picture;
    OpenCloseCommands& m_open;
    PictureWalk& m_walk;
    Trash& m_trash;
    MessageBoxes& m_messages;
    // The one step of undo: where the file was, and where it lies in the trash.
    QString m_original;
    QString m_trashed;
};
