#pragma once

#include <QImage>
#include <QWidget>

// An image control: shows its Picture at natural size (the control takes that size) or, with
// Stretch on, stretched to the control's own size. Appearance 0 is flat (no border), 1 draws a raised border.
// A double click raises Click once (for its first click) and then DblClick, never a second Click.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
    int m_appearance = 0;
    int m_borderStyle = 0;
    bool m_secondClick = false;
};
