/*
 * Steps through the pictures of the shown picture's folder, in the order the m_names lister
 * returns. walk works out the candidate names in the asked direction, starting from the picture
 * being loaded if a load is running. tryFrom then opens the candidates one at a time through
 * OpenQuietly, moving on after each failure and noting skipped names on the status line. namesOf
 * caches a folder's list until the folder or its modification time changes. readAheadAround asks
 * the read-ahead to keep the neighbours, with the walk's direction first.
 */
#include "viewer/PictureWalk.h"

#include "pictures/ReadAhead.h"
#include "pictures/VbError.h"
#include "platform/NaturalSort.h"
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

void PictureWalk::Next()
{
    walk(Target::Next);
}
void PictureWalk::Previous()
{
    walk(Target::Previous);
}
void PictureWalk::First()
{
    walk(Target::First);
}
void PictureWalk::Last()
{
    walk(Target::Last);
}
bool PictureWalk::StepAway()
{
    // Tries Next, else Previous. The result means candidates existed, not that one opened.
    return walk(Target::Next) || walk(Target::Previous);
}

QStringList PictureWalk::namesOf(const QString& folder)
{
    const QDateTime stamp = QFileInfo(folder).lastModified();
    // An invalid time stamp, such as for a missing folder, never reuses the cache.
    if (folder != m_listedFolder || stamp != m_listedStamp || !stamp.isValid()) {
        m_listed = m_names(folder);
        m_listedFolder = folder;
        m_listedStamp = stamp;
    }
    return m_listed;
}

bool PictureWalk::walk(Target target)
{
    // Set even when the walk then fails; readAheadAround reads it to order the neighbours.
    m_backwards = target == Target::Previous || target == Target::Last;
    // A step taken during a walk's load goes on from the picture being loaded.
    const QString loading = m_open.loadingPath();
    const QString current = loading.isEmpty() ? m_picture.file() : loading;
    if (current.isEmpty() || !m_picture.hasPicture() || !m_names)
        return false;
    const QFileInfo info(current);
    const QString folder = info.absolutePath();
    const QStringList names = namesOf(folder);
    const int count = int(names.size());

    // A picture opened through a filter the folder's list does not show still has its place
    // in the order, between the names it sorts between.
    const int exact = int(names.indexOf(info.fileName()));
    // For example, with names a1, a3, a5 and current a4 not listed, before is 2: Next starts at a5
    // and Previous at a3.
    const int before = exact >= 0 ? exact : int(std::count_if(names.begin(), names.end(), [&](const QString& name) {
        return naturalLess(name, info.fileName());
    }));
    int from = 0;
    int step = 1;
    int end = count;  // one past the last candidate, in the walk's direction
    switch (target) {
    case Target::Next: from = exact >= 0 ? exact + 1 : before; break;
    case Target::Previous:
        from = before - 1;
        step = -1;
        end = -1;
        break;
    // First runs from index 0 up to, not including, the current picture. At index 0 there are no
    // candidates, so the walk reports false.
    case Target::First: end = exact >= 0 ? exact : count; break;
    case Target::Last:
        from = count - 1;
        step = -1;
        // Last runs backwards from the end down to just after the current picture.
        end = exact >= 0 ? exact : -1;
        break;
    }

    QStringList candidates;
    for (int i = from; i != end; i += step)
        candidates << names.at(i);
    if (candidates.isEmpty())
        return false;
    // Returns true as soon as candidates exist; the opens finish later through callbacks.
    tryFrom(candidates, {}, folder);
    return true;
}

void PictureWalk::tryFrom(QStringList candidates, QStringList skipped, const QString& folder)
{
    // Every candidate failed: the shown picture's status line is rewritten, then the skipped names
    // are noted.
    if (candidates.isEmpty()) {
        m_view.writeStatusLine();
        m_view.addStatusNote(skippedNote(skipped));
        return;
    }
    const QString name = candidates.takeFirst();
    // The callback carries its own copies of the remaining and skipped lists, so each failure
    // continues the chain with one name fewer.
    m_open.OpenQuietly(QDir(folder).filePath(name),
                       [this, name, candidates, skipped, folder](const Status& shown) mutable {
                           if (shown) {
                               if (!skipped.isEmpty())
                                   m_view.addStatusNote(skippedNote(skipped));
                               return;
                           }
                           skipped << name;
                           tryFrom(candidates, skipped, folder);
                       });
}

void PictureWalk::readAheadAround(const QString& path)
{
    if (!m_names)
        return;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QStringList names = namesOf(folder);
    const int at = int(names.indexOf(info.fileName()));
    // For a picture not in the list, the read-ahead is told to keep nothing.
    if (at < 0) {
        m_open.readAhead().keep({});
        return;
    }
    // The way the walk goes first.
    QStringList around;
    if (at + 1 < names.size())
        around << QDir(folder).filePath(names.at(at + 1));
    // For example, with names a, b, c at b, a backwards walk gives a then c, and a forward walk c
    // then a.
    if (at > 0)
        around.insert(m_backwards ? 0 : around.size(), QDir(folder).filePath(names.at(at - 1)));
    m_open.readAhead().keep(around);
}
