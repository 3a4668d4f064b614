/*
 * Binds the folder-walk keys to window-wide actions that call PictureWalk, and leaves a key to the
 * focused control when that control uses it. The constructor creates one QAction per direction
 * through key(), which parents it here, adds it to the window and records it so setEnabled can
 * switch them all together. An application-wide event filter watches ShortcutOverride. When the
 * focused widget of this window would use an unmodified walk key, it accepts the event, so Qt
 * delivers a normal key press instead of firing the shortcut.
 */
#include "viewer/PictureKeys.h"

#include "viewer/PictureWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool isWalkKey(int key)
{
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Space:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

// The keys a list, a drop-down list or a slider moves with.
bool isNavigationKey(int key)
{
    // Right, Left, Page Up, Page Down, Home and End pass. Space and Backspace are excluded even
    // though they are walk keys.
    return key != Qt::Key_Space && key != Qt::Key_Backspace && isWalkKey(key);
}

}  // namespace

PictureKeys::PictureKeys(QWidget& window, PictureWalk& walk, QObject* parent) : QObject(parent), m_window(window)
{
    // The lambdas hold `walk` by reference, so it must outlive the actions, which this object
    // owns.
    connect(key(window, "keyNextPicture", {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Space}), &QAction::triggered, this,
            [&walk] { walk.Next(); });
    connect(key(window, "keyPreviousPicture", {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Backspace}), &QAction::triggered,
            this, [&walk] { walk.Previous(); });
    connect(key(window, "keyFirstPicture", {Qt::Key_Home}), &QAction::triggered, this, [&walk] { walk.First(); });
    connect(key(window, "keyLastPicture", {Qt::Key_End}), &QAction::triggered, this, [&walk] { walk.Last(); });
    // Before a shortcut fires, the control with the focus is asked whether it wants the key
    // (ShortcutOverride). Controls anywhere in the window are asked, so the filter sits on the
    // application; it lives as long as this object does.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QAction* PictureKeys::key(QWidget& window, const char* name, QList<QKeySequence> keys)
{
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // WindowShortcut fires from any control in the window, which is why the ShortcutOverride
    // filter is needed to give keys back to controls.
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    m_actions << action;
    return action;
}

void PictureKeys::setEnabled(bool on)
{
    // m_enabled also turns off the filter, which has nothing to guard while the actions are
    // disabled.
    m_enabled = on;
    for (QAction* action : m_actions)
        action->setEnabled(on);
}

bool PictureKeys::meansSomethingTo(const QWidget& control, int key)
{
    if (!isWalkKey(key))
        return false;
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    // Text entry, spin boxes and editable combo boxes keep every walk key, including Space and
    // Backspace.
    if (qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QTextEdit*>(&control)
        || qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const QAbstractSpinBox*>(&control)
        || (combo && combo->isEditable()))
        return true;
    if (qobject_cast<const QAbstractButton*>(&control))
        return key == Qt::Key_Space;
    if (qobject_cast<const QAbstractSlider*>(&control))
        return isNavigationKey(key);
    // Lists and plain combo boxes keep the navigation keys and Space but not Backspace. For
    // example, Home in a list view stays in the list, while Backspace still goes to the previous
    // picture.
    if (combo || qobject_cast<const QAbstractItemView*>(&control))
        return isNavigationKey(key) || key == Qt::Key_Space;
    return false;
}

bool PictureKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !m_enabled || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    // The filter sees events for every object in the application, so only the focus widget of this
    // window is considered.
    if (control != QApplication::focusWidget() || control->window() != &m_window)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // With any modifier held, the event is left alone.
    if (press->modifiers() == Qt::NoModifier && meansSomethingTo(*control, press->key()))
        event->accept();  // the key goes to the control as an ordinary key press
    // Returns false even when accepting, so the event still reaches the control.
    return false;
}
