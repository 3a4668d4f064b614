#include "platform/WindowHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace windows {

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
    window->show();
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

void showModeless(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (owner && window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    window->show();
    window->raise();
    window->activateWindow();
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

void doEvents()
{
    QCoreApplication::processEvents();
}

}  // namespace windows
