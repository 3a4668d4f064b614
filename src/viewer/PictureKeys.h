#pragma once

#include <QObject>

class PictureWalk;
class QAction;
class QWidget;

// The keys that walk through the shown picture's folder: Right, Page Down and Space the next
// picture, Left, Page Up and Backspace the previous one, Home and End the first and last. They
// are window shortcuts, so a text box with the focus keeps its own keys; they are live only
// while setEnabled(true), which the window ties to the picture commands.
class PictureKeys : public QObject {
    Q_OBJECT
public:
    PictureKeys(QWidget& window, PictureWalk& walk, QObject* parent = nullptr);

    void setEnabled(bool on);

private:
    QAction* key(QWidget& window, const char* name, QList<QKeySequence> keys);

    QList<QAction*> m_actions;
};
