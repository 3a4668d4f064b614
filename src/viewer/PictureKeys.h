#pragma once

#include <QObject>

class PictureWalk;
class QAction;
class QWidget;

// The keys that walk through the shown picture's folder: Right, Page Down and Space the next
// picture, Left, Page Up and Backspace the previous one, Home and End the first and last. They
// are window shortcuts, live only while setEnabled(true), which the window ties to the picture
// commands. A key that means something to the control with the focus stays that control's: a
// button keeps Space, a scroll bar its arrows, Page, Home and End keys, a text box every key.
class PictureKeys : public QObject {
    Q_OBJECT
public:
    PictureKeys(QWidget& window, PictureWalk& walk, QObject* parent = nullptr);

    void setEnabled(bool on);

    // Whether `key` (without modifiers) does something of its own in `control`.
    static bool meansSomethingTo(const QWidget& control, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* key(QWidget& window, const char* name, QList<QKeySequence> keys);

    QWidget& m_window;
    QList<QAction*> m_actions;
    bool m_enabled = true;
};
