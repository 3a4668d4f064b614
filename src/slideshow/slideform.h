#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class PictureBox;

// The show's own window: black, covering the screen (maximized; full screen under Wayland), the picture at its natural size from the top-left
// corner 24 pixels below the top, and a green label above it. A click anywhere closes it.
class slideform : public QWidget {
    Q_OBJECT
public:
    explicit slideform(QWidget* owner = nullptr);

    PictureBox* Image1 = nullptr;
    QLabel* Label1show = nullptr;

    void setLabelText(const QString& text);
    void showPicture(const QImage& picture);
    // The largest picture part the window can ever show: the screen the window opens on.
    QSize screenSize() const;

signals:
    void activated();  // once, when the window first opens
    void unloaded();   // when it closes, however it closes

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Esc closes, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_activated = false;
    bool m_unloaded = false;
};
