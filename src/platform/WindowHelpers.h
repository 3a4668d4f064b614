#pragma once

#include <QPoint>

class QAction;
class QDialog;
class QMenu;
class QTimer;
class QWidget;

namespace windows {
// Whether the program may place its own top-level windows. X11 lets it; Wayland leaves every
// placement to the compositor (a program cannot even learn where its windows are).
bool placesOwnWindows();
// Moves the top-level `window` to `topLeft` where the program places its windows; under Wayland
// the compositor places it, and nothing is asked (asking only earns a warning).
void placeWindow(QWidget* window, const QPoint& topLeft);
// Raises `window` and gives it the focus. Under Wayland a program may not take the focus: the
// compositor gives it to a window as it maps, so only the raise is asked.
void bringToFront(QWidget* window);
// Makes `window` cover the screen its owner is on once shown: maximized where the program places
// its windows (the title bar stays), in the full-screen state on the owner's output under Wayland,
// where a maximized window keeps its frame and the compositor's panel.
void coverScreen(QWidget* window, QWidget* owner);
// Shows `window` modal over `owner` and returns when it closes (QDialog::exec for dialogs).
int showModal(QWidget* window, QWidget* owner);
// Shows `window` modeless, kept above `owner`.
void showModeless(QWidget* window, QWidget* owner);
// Pops `menu` up at `globalPos` with `defaultEntry` in bold; returns the chosen action or null.
QAction* popupMenu(QMenu* menu, QAction* defaultEntry, const QPoint& globalPos);
// The classic timer interval: 0 stops the timer, anything else (re)starts it with that period.
void setInterval(QTimer& timer, int milliseconds);
}  // namespace windows
