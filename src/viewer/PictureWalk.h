#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class NormalPicture;
class OpenCloseCommands;
class PictureView;

// Next, previous, first and last picture of the shown picture's folder, each shown as Open
// shows a picture. A file that does not load is stepped over and named in the status text; at
// either end, with no picture or with a pasted one nothing happens.
class PictureWalk {
public:
    // The picture names of a folder, in the order the walk follows.
    using FolderNames = std::function<QStringList(const QString& folder)>;

    PictureWalk(NormalPicture& picture, OpenCloseCommands& open, PictureView& view);

    void setFolderNames(FolderNames names) { m_names = std::move(names); }

    void Next();
    void Previous();
    void First();
    void Last();

private:
    enum class Target { Next, Previous, First, Last };
    void walk(Target target);

    NormalPicture& m_picture;
    OpenCloseCommands& m_open;
    PictureView& m_view;
    FolderNames m_names;
};
