#include "viewer/PictureWalk.h"

#include "platform/NaturalSort.h"
#include "pictures/VbError.h"
#include "viewer/NormalPicture.h"
#include "viewer/OpenCloseCommands.h"
#include "viewer/PictureView.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
// Added to the status text, after the status line of the picture shown.
QString skippedNote(const QStringList& names)
{
    return QStringLiteral("No se pudo abrir la imagen ") + names.join(QStringLiteral(", "));
}
}  // namespace

PictureWalk::PictureWalk(NormalPicture& picture, OpenCloseCommands& open, PictureView& view)
    : m_picture(picture), m_open(open), m_view(view)
{
}

void PictureWalk::Next() { walk(Target::Next); }
void PictureWalk::Previous() { walk(Target::Previous); }
void PictureWalk::First() { walk(Target::First); }
void PictureWalk::Last() { walk(Target::Last); }

void PictureWalk::walk(Target target)
{
    const QString current = m_picture.file();
    if (current.isEmpty() || !m_picture.hasPicture() || !m_names)
        return;
    const QFileInfo info(current);
    const QString folder = info.absolutePath();
    const QStringList names = m_names(folder);
    const int count = int(names.size());

    // A picture opened through a filter the folder's list does not show still has its place
    // in the order, between the names it sorts between.
    const int exact = int(names.indexOf(info.fileName()));
    const int before = exact >= 0 ? exact
                                  : int(std::count_if(names.begin(), names.end(), [&](const QString& name) {
                                        return naturalLess(name, info.fileName());
                                    }));
    int from = 0;
    int step = 1;
    int end = count;  // one past the last candidate, in the walk's direction
    switch (target) {
    case Target::Next:
        from = exact >= 0 ? exact + 1 : before;
        break;
    case Target::Previous:
        from = before - 1;
        step = -1;
        end = -1;
        break;
    case Target::First:
        end = exact >= 0 ? exact : count;
        break;
    case Target::Last:
        from = count - 1;
        step = -1;
        end = exact >= 0 ? exact : -1;
        break;
    }

    QStringList skipped;
    for (int i = from; i != end; i += step) {
        if (m_open.OpenQuietly(QDir(folder).filePath(names.at(i)))) {
            if (!skipped.isEmpty())
                m_view.addStatusNote(skippedNote(skipped));
            return;
        }
        skipped << names.at(i);
    }
    if (!skipped.isEmpty()) {
        m_view.writeStatusLine();
        m_view.addStatusNote(skippedNote(skipped));
    }
}
