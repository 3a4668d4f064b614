#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class NormalPicture;
class OpenCloseCommands;
class PictureView;

// Next, previous, first and last picture of the shown picture's folder, each shown as Open
// shows a picture. A file that does not load is stepped over and named in the status text; at
// either end, with no picture or with a pasted one nothing happens. A step taken while the one
// before still loads goes on from the picture being loaded. Once a picture is shown its two
// neighbours are read ahead, so a steady walk does not wait for a decode.
class PictureWalk {
public:
    // The picture names of a folder, in the order the walk follows.
    using FolderNames = std::function<QStringList(const QString& folder)>;

    PictureWalk(NormalPicture& picture, OpenCloseCommands& open, PictureView& view);

    void setFolderNames(FolderNames names) { m_names = std::move(names); }
    // Reads ahead the neighbours of `path`, the picture just shown.
    void readAheadAround(const QString& path);

    void Next();
    void Previous();
    void First();
    void Last();
    // Once the shown picture's file has gone: the next picture, or the previous one at the
    // folder's end. False when the folder holds no other (nothing happens then).
    bool StepAway();

private:
    enum class Target { Next, Previous, First, Last };
    // False when there was no picture to step to.
    bool walk(Target target);
    void tryFrom(QStringList candidates, QStringList skipped, const QString& folder);
    // The folder's names, read again only when the folder changed.
    QStringList namesOf(const QString& folder);

    NormalPicture& m_picture;
    OpenCloseCommands& m_open;
    PictureView& m_view;
    FolderNames m_names;
    QString m_listedFolder;
    QDateTime m_listedStamp;
    QStringList m_listed;
    bool m_backwards = false;  // the last step went towards the folder's start
};
