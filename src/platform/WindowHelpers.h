#pragma once

#include <QPoint>

class QAction;
class QDialog;
class QMenu;
class QTimer;
class QWidget;

namespace windows {
// Shows `window` modal over `owner` and returns when it closes (QDialog::exec for dialogs).
int showModal(QWidget* window, QWidget* owner);
// Shows `window` modeless, kept above `owner`.
void showModeless(QWidget* window, QWidget* owner);
// Pops `menu` up at `globalPos` with `defaultEntry` in bold; returns the chosen action or null.
QAction* popupMenu(QMenu* menu, QAction* defaultEntry, const QPoint& globalPos);
// The classic timer interval: 0 stops the timer, anything else (re)starts it with that period.
void setInterval(QTimer& timer, int milliseconds);
}  // namespace windows
