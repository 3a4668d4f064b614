#include "viewer/PictureKeys.h"

#include "viewer/PictureWalk.h"

#include <QAction>
#include <QWidget>

PictureKeys::PictureKeys(QWidget& window, PictureWalk& walk, QObject* parent) : QObject(parent)
{
    connect(key(window, "keyNextPicture", {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Space}), &QAction::triggered,
            this, [&walk] { walk.Next(); });
    connect(key(window, "keyPreviousPicture", {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Backspace}),
            &QAction::triggered, this, [&walk] { walk.Previous(); });
    connect(key(window, "keyFirstPicture", {Qt::Key_Home}), &QAction::triggered, this, [&walk] { walk.First(); });
    connect(key(window, "keyLastPicture", {Qt::Key_End}), &QAction::triggered, this, [&walk] { walk.Last(); });
}

QAction* PictureKeys::key(QWidget& window, const char* name, QList<QKeySequence> keys)
{
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    m_actions << action;
    return action;
}

void PictureKeys::setEnabled(bool on)
{
    for (QAction* action : m_actions)
        action->setEnabled(on);
}
