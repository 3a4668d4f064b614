#include "platform/WindowHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace windows {

bool placesOwnWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void placeWindow(QWidget* window, const QPoint& topLeft)
{
    if (window && placesOwnWindows())
        window->move(topLeft);
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    if (placesOwnWindows())
        window->activateWindow();
}

void coverScreen(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (placesOwnWindows()) {
        window->setWindowState((window->windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
        return;
    }
    if (owner && owner->screen())
        window->setScreen(owner->screen());
    window->setWindowState((window->windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
}

namespace {
// Ends a modal loop when its window hides or goes.
class HideWatch : public QObject {
public:
    HideWatch(QWidget* window, QEventLoop& loop) : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible())
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};
}  // namespace

int showModal(QWidget* window, QWidget* owner)
{
    if (!window)
        return 0;
    if (owner && window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    // A plain window: modal until it closes or is hidden.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QWidget> guard(window);
    HideWatch watch(window, loop);
    window->show();
    // A real loop, not a polling one: the program's exit ends it as it ends the main loop.
    if (guard && guard->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watch);
    return 0;
}

void showModeless(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (owner && window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    window->show();
    bringToFront(window);
}

QAction* popupMenu(QMenu* menu, QAction* defaultEntry, const QPoint& globalPos)
{
    if (!menu)
        return nullptr;
    // The menu and the entry may also belong to the menu bar: the bold default is for this
    // popup only, so both are given back as they were once it closes.
    QPointer<QAction> previousDefault = menu->defaultAction();
    QPointer<QAction> entry = defaultEntry;
    const QFont previousFont = defaultEntry ? defaultEntry->font() : QFont();
    if (defaultEntry) {
        menu->setDefaultAction(defaultEntry);
        QFont bold = previousFont;
        bold.setBold(true);
        defaultEntry->setFont(bold);
    }
    QPointer<QMenu> guard(menu);
    QAction* chosen = menu->exec(globalPos);
    if (entry)
        entry->setFont(previousFont);
    if (guard && defaultEntry)
        guard->setDefaultAction(previousDefault);
    return chosen;
}

void setInterval(QTimer& timer, int milliseconds)
{
    if (milliseconds <= 0) {
        timer.stop();
        return;
    }
    timer.start(milliseconds);
}

}  // namespace windows
